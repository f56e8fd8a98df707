#pragma once
// The cinema screen: a panel with a horizontally scrolling strip of cards that replays the
// opening and the ending and sets the cinema choice (option word 5). Later cards unlock as
// worlds are fully cleared. A chosen movie plays in place, between fades to and from black,
// and the list comes back after it. The back button closes the list; once its closing
// animation has run, IsAlive turns false and the owner deletes it. Frame thread only.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"
#include "game/startup/CinemaEntry.h"

#include <cstdint>
#include <memory>
#include <vector>

class CutScene;
class Scroll;
class SpriteDataManager;

class CinemaList {
  public:
    static constexpr int kCardFrame = 66;
    static constexpr int kPanelFrame = 0;
    static constexpr int kCheckFrame = 65;
    static constexpr int kBackAnimation = 7;
    static constexpr int kPlainChoice = 9;
    // A world counts as cleared from this clear mask on.
    static constexpr uint64_t kWorldCleared = 0xFFFFF;
    static constexpr double kDragThreshold = 10.0;

    CinemaList();
    ~CinemaList();
    CinemaList(const CinemaList&) = delete;
    CinemaList& operator=(const CinemaList&) = delete;

    bool IsAlive() const { return m_alive; }
    void Update();
    void Draw();
    void Touch();
    // Starts the closing animation.
    void Close();

    // Laid out on the second update.
    bool IsLaidOut() const { return m_state == kLaidOut; }
    const std::vector<CinemaEntry>& GetEntries() const { return m_entries; }
    int GetCurrentChoice() const { return m_currentChoice; }
    VtRect GetStripRect() const { return m_strip; }
    VtPoint GetPanelPosition() const { return m_panel; }
    // The card's size: card frame 66's box.
    VtRect GetCardBox() const;
    double GetStripOffset() const { return m_stripOffset; }
    CutScene* GetMovie() const { return m_movie.get(); }
    bool IsFading() const { return m_control.IsActive(); }

  private:
    static constexpr float kFadeSeconds = 1.0f;
    enum State { kBuilt = -1, kLayOut = 0, kLaidOut = 1 };

    void LayOut();
    void BuildEntries();
    void UpdateMovie();
    void SelectAt(const VtPoint& at);
    void Choose(const CinemaEntry& entry);
    void StartMovie(int requestedScene);
    void DrawList(double opacity);
    void DrawCard(const CinemaEntry& entry, double centreX, double alpha);
    void DrawLabel(const CinemaEntry& entry, double centreX, double centreY);

    SpriteDataManager* m_panelSheet = nullptr;
    SpriteDataManager* m_interfaceSheet = nullptr;
    SpriteDataManager* m_pictureSheet = nullptr;
    bool m_alive = true;
    int m_state = kBuilt;
    std::vector<CinemaEntry> m_entries;
    VtRect m_strip;
    VtPoint m_panel = VtPoint::Make(-1000, -1000);
    std::unique_ptr<Scroll> m_scroll;
    double m_stripOffset = 0.0;
    int m_currentChoice = kPlainChoice;
    VtPoint m_anchor;
    double m_dragDistance = 0.0;
    bool m_dragging = false;
    Tween m_open;
    Tween m_control;
    Tween m_blackFade;
    std::unique_ptr<CutScene> m_movie;
};
