#pragma once
// The friend-search tab of the co-op view: a nickname typed into a text field and searched
// for, up to six pages of recommended players read after the first soul reply, registry
// requests for listed players, invitations for Facebook friends, and the soul counter.
// The text field's Return arrives on the main thread and only raises a flag that the next
// update reads.

#include "engine/platform/system/VtRect.h"
#include "game/coop/CoopListPanel.h"
#include "game/coop/SNGSearchData.h"
#include "game/foundation/resources/FacebookPictureCache.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ButtonObject;
class SNGSearchObject;
class VtTextField;

class SNGSearchPanel : public CoopListPanel {
  public:
    static constexpr int kSections = 2;
    static constexpr int kPageLimit = 5;
    static constexpr int kNoIndex = 9999999;
    // Request kinds besides the shared ones.
    static constexpr int kNicknameRequest = 5;
    static constexpr int kRecommendRequest = 6;
    static constexpr int kInviteRequest = 11;
    static constexpr int kRegistryRequest = 12;

    using Rows = std::vector<std::unique_ptr<SNGSearchObject>>;

    // A Facebook friend to invite; the picture entry may be null.
    struct Invitee {
        SNGSearchData record;
        const FacebookPictureCache::Entry* picture = nullptr;
    };

    // What the panel is created with. Header rectangles are relative to the point where
    // their section starts (its centre x, its top); the others are on the screen.
    struct Setup : ListSetup {
        VtRect headerRects[kSections];
        VtRect searchButtonRect;
        VtRect inputButtonRect;
        bool expanded[kSections] = {true, true};
        std::vector<Invitee> invitees;
    };

    SNGSearchPanel();
    ~SNGSearchPanel() override;

    bool Init(const Setup& setup);
    void Update();
    void Draw();
    void Touch();
    // The main panel's close button: an open field's non-empty text becomes the nickname,
    // and the field closes.
    void TakeInputText();
    // Closes the field and a popup the panel holds; deletes rows, buttons, list and soul.
    void Release();

    const Rows& GetRows(int section) const { return m_sections[section].rows; }
    SNGSearchObject* GetResultRow() const { return m_resultRow.get(); }
    bool IsExpanded(int section) const { return m_sections[section].expanded; }
    const ButtonObject* GetHeader(int section) const { return m_sections[section].header.get(); }
    const ButtonObject* GetSearchButton() const { return m_searchButton.get(); }
    const ButtonObject* GetInputButton() const { return m_inputButton.get(); }
    VtTextField* GetTextField() const { return m_textField.get(); }
    const std::string& GetNickname() const { return m_nickname; }
    int GetPopup() const { return m_popup; }
    int GetPagesRead() const { return m_pagesRead; }
    VtPoint ListOrigin() const override;

  private:
    static constexpr const char* kSoulScript = "coop_mysoul.php";
    static constexpr double kListLeftShift = 10.0;
    static constexpr int kFirstLabel = 30;
    static constexpr int kEnded = 3;
    using Section = CoopListPanel::Section<SNGSearchObject>;

    std::unique_ptr<SNGSearchObject> MakeRow(std::unique_ptr<SNGSearchData> record,
                                             const FacebookPictureCache::Entry* picture) const;
    void Send(int kind);
    void SendRegistry(int friendSeq);
    void SendPage(int requestIndex);
    void ShowConnecting() override;
    void HideConnecting() override;
    void HandleReply(const TiXmlElement& server) override;
    void ReadPage(const TiXmlElement& server);
    int ReadResults(const TiXmlElement& server, bool single);
    void RemoveRegistered(const TiXmlElement& server);
    void RemoveInvited(const TiXmlElement& server);
    void LayoutList() override;
    void UpdateSoulTimer();
    void UpdateButtons();
    void UpdateRequests();
    void UpdateSections();
    // The failure box closes on either of its buttons.
    void UpdateErrorBox();
    void OpenTextField();
    void CloseTextField();
    std::string GetInputText();
    bool TouchButtons();
    bool TouchSections();
    void DrawSearchBox();
    static void OnTextFieldEvent(int32_t event);

    static std::atomic<bool> s_searchRequested;

    Section m_sections[kSections];
    std::unique_ptr<SNGSearchObject> m_resultRow;
    std::unique_ptr<VtTextField> m_textField;
    std::unique_ptr<ButtonObject> m_searchButton;
    std::unique_ptr<ButtonObject> m_inputButton;
    std::string m_nickname;
    int m_popup = -1;
    int m_pagesRead = 0;
    bool m_inviteRequested = false;
    SNGSearchObject* m_inviteRow = nullptr;
};
