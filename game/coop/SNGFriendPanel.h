#pragma once
// The friends tab of the co-op view: the player's co-op friends in four collapsible
// sections (friend requests, section 1, Facebook friends, co-op friends) with delete,
// accept and soul-present buttons, the soul counter with its charge timer, the friend
// counter against the maximum and a button that asks for more friend slots. One request
// is tracked at a time; the waiting indicator is open from a send to its reply.

#include "engine/platform/system/VtRect.h"
#include "game/coop/CoopListPanel.h"
#include "game/coop/SNGFriendData.h"

#include <memory>
#include <vector>

class ButtonObject;
class SNGFriendObject;

class SNGFriendPanel : public CoopListPanel {
  public:
    static constexpr int kSections = 4;
    static constexpr int kRequestSection = 0;
    static constexpr int kFacebookSection = 2;
    static constexpr int kFriendSection = 3;
    // Request kinds besides the shared ones.
    static constexpr int kDeleteRequest = 10;
    static constexpr int kPresentRequest = 14;
    static constexpr int kAcceptRequest = 15;

    using Rows = std::vector<std::unique_ptr<SNGFriendObject>>;

    // What the panel is created with. Header rectangles are relative to the point where
    // their section starts (its centre x, its top); the others are on the screen.
    struct Setup : ListSetup {
        VtRect headerRects[kSections];
        VtRect addMaxRect;
        int maxFriends = 0;
        int addMaxPrice = 0;
        bool expanded[kSections] = {true, true, true, true};
        std::vector<SNGFriendData> rows[kSections];
    };

    SNGFriendPanel();
    ~SNGFriendPanel() override;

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
    int GetIndicator() const { return m_indicator; }
    int GetErrorBox() const { return m_errorBox; }
    VtPoint ListOrigin() const override;

  private:
    static constexpr const char* kSoulScript = "coop_mysoul.php";
    static constexpr double kListLeftShift = 10.0;
    static constexpr int kFirstLabel = 43;
    static constexpr int kDigitFont = 0;
    static constexpr int kLeftAligned = 0;
    static constexpr int kCentred = 2;
    using Section = CoopListPanel::Section<SNGFriendObject>;

    std::unique_ptr<SNGFriendObject> MakeRow(std::unique_ptr<SNGFriendData> record) const;
    void Send(int kind, const char* script, int friendSeq, const char* facebookId);
    void ShowConnecting() override;
    void HideConnecting() override;
    void HandleReply(const TiXmlElement& server) override;
    bool RemoveFriend(int friendSeq, int section);
    void AcceptFriend(int friendSeq, const char* message);
    void LayoutList() override;
    void UpdateSoulTimer();
    void UpdatePopups();
    void UpdateHeaders();
    void HandleRowButtons(int section);
    bool TouchRows();
    void DrawFriendCount();
    void DrawAddMaxButton();

    Section m_sections[kSections];
    int m_indicator = -1;
    std::unique_ptr<ButtonObject> m_addMaxButton;
    int m_maxFriends = 0;
    int m_addMaxPrice = 0;
    int m_errorBox = -1;
};
