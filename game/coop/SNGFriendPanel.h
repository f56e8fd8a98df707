#pragma once
// The friends tab of the co-op view: the player's co-op friends in four collapsible
// sections (friend requests, section 1, Facebook friends, co-op friends) with delete,
// accept and soul-present buttons, the soul counter with its charge timer, the friend
// counter against the maximum and a button that asks for more friend slots. One request
// is tracked at a time; the waiting indicator is open from a send to its reply.

#include "engine/platform/system/VtRect.h"
#include "game/coop/CoopScrollBar.h"
#include "game/coop/SNGFriendData.h"

#include <memory>
#include <vector>

class ButtonObject;
class Scroll;
class SNGFriendObject;
class SpriteDataManager;
class TiXmlElement;
struct SNGSoulInfo;

class SNGFriendPanel {
public:
    static constexpr int kSections = 4;
    static constexpr int kRequestSection = 0;
    static constexpr int kFacebookSection = 2;
    static constexpr int kFriendSection = 3;
    // Request kinds.
    static constexpr int kNoRequest = 0;
    static constexpr int kFirstSoulRequest = 1;
    static constexpr int kSoulRequest = 2;
    static constexpr int kDeleteRequest = 10;
    static constexpr int kPresentRequest = 14;
    static constexpr int kAcceptRequest = 15;

    using Rows = std::vector<std::unique_ptr<SNGFriendObject>>;

    // What the panel is created with. Header rectangles are relative to the point where
    // their section starts (its centre x, its top); the others are on the screen.
    struct Setup {
        SpriteDataManager* sprites = nullptr;
        VtRect panelRect;
        VtRect listRect;
        VtRect scrollBarRect;
        VtRect headerRects[kSections];
        VtRect addMaxRect;
        int maxFriends = 0;
        int addMaxPrice = 0;
        bool expanded[kSections] = {true, true, true, true};
        std::vector<SNGFriendData> rows[kSections];
        // Sends the first soul request.
        bool requestSoul = false;
    };

    SNGFriendPanel();
    ~SNGFriendPanel();
    SNGFriendPanel(const SNGFriendPanel&) = delete;
    SNGFriendPanel& operator=(const SNGFriendPanel&) = delete;

    bool Init(const Setup& setup);
    void Update();
    void Draw();
    void Touch();
    // Deletes the rows, buttons, list and soul record; closes a popup the panel holds.
    void Release();

    const Rows& GetRows(int section) const { return m_sections[section].rows; }
    bool IsExpanded(int section) const { return m_sections[section].expanded; }
    const ButtonObject* GetHeader(int section) const { return m_sections[section].header.get(); }
    const ButtonObject* GetAddMaxButton() const { return m_addMaxButton.get(); }
    int GetRequestKind() const { return m_requestKind; }
    int GetIndicator() const { return m_indicator; }
    int GetErrorBox() const { return m_errorBox; }
    const SNGSoulInfo* GetSoul() const { return m_soul.get(); }
    Scroll* GetList() const { return m_list.get(); }
    const CoopScrollBar& GetScrollBar() const { return m_scrollBar; }
    // Where the first section starts (its centre x, its top) at the list's top.
    VtPoint ListOrigin() const;

private:
    struct Section {
        bool expanded = true;
        std::unique_ptr<ButtonObject> header;
        Rows rows;
    };

    std::unique_ptr<SNGFriendObject> MakeRow(std::unique_ptr<SNGFriendData> record) const;
    void Send(int kind, const char* script, int friendSeq, const char* facebookId);
    void PollReply();
    void HandleReply(const TiXmlElement& server);
    void ReadSoul(const TiXmlElement& server);
    bool RemoveFriend(int friendSeq, int section);
    void AcceptFriend(int friendSeq, const char* message);
    void LayoutList();
    void UpdateSoulTimer();
    void UpdatePopups();
    void UpdateHeaders();
    void HandleRowButtons(int section);
    bool TouchRows();
    void DrawFriendCount();
    void DrawAddMaxButton();

    Section m_sections[kSections];
    SpriteDataManager* m_sprites = nullptr;
    VtRect m_panelRect;
    std::unique_ptr<Scroll> m_list;
    int m_indicator = -1;
    std::unique_ptr<ButtonObject> m_addMaxButton;
    int m_maxFriends = 0;
    int m_addMaxPrice = 0;
    int m_errorBox = -1;
    int m_requestKind = kNoRequest;
    std::unique_ptr<SNGSoulInfo> m_soul;
    CoopScrollBar m_scrollBar;
};
