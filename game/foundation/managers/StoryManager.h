#pragma once
// The story cut-ins told between stages: after a won stage for which "story.xml" holds a
// story, a few pages of dialogue (a portrait on the left or the right, a line of text on a
// panel) play over the world map and the player taps through them. The last story started
// and whether it was finished are kept per account in "/storysav/<user id>_story.sav", so
// a story is told once and an interrupted one is shown again. Without an own user record,
// or with a user id that is not a plain file name, that state is kept in memory only.
// Frame thread only.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"

#include <string>
#include <vector>

class SpriteDataManager;

class StoryManager {
  public:
    static constexpr const char* kScriptName = "story.xml";
    static constexpr const char* kSeenFolder = "/storysav";
    static constexpr const char* kSeenSuffix = "_story.sav";
    static constexpr const char* kScriptError = "Story XML Data Error!!";

    // Created on first use.
    static StoryManager* GetInstance();
    // Forgets the story and the last stage; the next GetInstance starts afresh.
    static void DeleteInstance();
    virtual ~StoryManager();

    virtual void Draw();
    // Settles the state from the seen file and loads an interrupted story again; true.
    virtual bool Initialize();
    // While a story is active every touch is taken; an ended one turns the page.
    virtual bool Touch();
    virtual void Update();

    // A won stage after the last one started (or the first result ever) starts its story.
    void Start(int world, int stage, bool won);
    // Starts the recorded pending story (won) and forgets it. No screen records one yet.
    void StartPending();

    bool IsActive() const { return m_active; }
    // Active and drawn: the tutorial hides its hints meanwhile.
    bool IsShowing() const { return m_active && m_drawn; }
    int GetPage() const { return m_page; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    int GetLastWorld() const { return m_lastWorld; }
    int GetLastStage() const { return m_lastStage; }
    bool IsLeaving() const { return m_state == kLeaving; }

  private:
    enum State { kEntering = 1, kShown = 3, kLeaving = 4 };
    struct Page {
        int portrait = 0;
        // 0 the speaker stands on the left, 1 on the right.
        int side = 0;
        std::string text;
    };

    StoryManager();

    bool LoadStory(int world, int stage);
    void EndStory();

    // The seen file's folder and name; false (with a log line) when the state stays in memory.
    bool SeenFile(std::string* folder, std::string* name) const;
    // False when there is no seen file to read.
    bool ReadSeen(const std::string& folder, const std::string& name);
    void WriteSeen() const;
    void DrawPage(SpriteDataManager* sprites, double slide) const;
    void DrawSpeaker(SpriteDataManager* sprites, const Page& page, double slide, double scale) const;
    // The latest earlier page whose speaker stands on the other side, or -1.
    int PreviousSpeaker() const;

    int m_lastWorld = 0;
    int m_lastStage = 0;
    bool m_active = true;
    int m_page = 0;
    std::vector<Page> m_pages;
    VtRect m_screen;
    VtPoint m_centre;
    bool m_pending = false;
    int m_pendingWorld = 0;
    int m_pendingStage = 0;
    int m_state = 0;
    double m_timer = 0.0;
    bool m_drawn = false;
    // The black overlay's opacity: 0.7 while a story is active.
    double m_dim = 0.0;
};
