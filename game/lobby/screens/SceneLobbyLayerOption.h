#pragma once
// The options screen (layer 8): music, effect sounds, vibration and effect level, the account
// box with the identifier and version, and a column of buttons: log in or out, help pages,
// credits and language. The help button opens an overlay of five pages of the help site.
// Settings change the player's data and reach the local save at once, so a game closed on
// this screen keeps them; leaving through the back button (once per visit) saves too. Frame
// thread only.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/lobby/SceneLayer.h"

#include <cstdint>
#include <memory>
#include <string>

class ButtonObject;
class SpriteDataManager;

class SceneLobbyLayerOption : public SceneLayer {
  public:
    static constexpr int kCreditsLayer = 10;
    static constexpr int kHelpPages = 5;
    // Setting rows, top to bottom, and the three zones of each row's switch.
    enum Row { kMusic, kEffects, kVibration, kEffectLevel, kRows };
    enum Zone { kLeft, kMiddle, kRight, kZones };
    // The leaving flag.
    static constexpr uint8_t kMayLeave = 0;
    static constexpr uint8_t kHasLeft = 1;
    static constexpr uint8_t kReleased = 255;

    SceneLobbyLayerOption(int layerId, ChangeSceneCallback callback);
    ~SceneLobbyLayerOption() override;

    bool Init() override;
    void Draw() override;
    void Update() override;
    void Release() override;
    void Touch() override;
    void ButtonActions() override;
    void Hook() override {}
    bool HasPendingNotice() override { return false; }

    // The help pages' addresses: the help site followed by the page's path; empty without a site.
    static std::string HelpPageAddress(int page);

    // The account box's lines: the identifier and the current and newest versions.
    std::string GetAccountText() const;

    VtRect GetPanel() const { return m_panel; }
    ButtonObject* GetBack() const { return m_back.get(); }
    ButtonObject* GetSettingButton(int row, int zone) const { return m_settings[row][zone].get(); }
    ButtonObject* GetLoginButton() const { return m_login.get(); }
    ButtonObject* GetHelpButton() const { return m_help.get(); }
    ButtonObject* GetCreditsButton() const { return m_credits.get(); }
    ButtonObject* GetLanguageButton() const { return m_language.get(); }
    ButtonObject* GetHelpPageButton(int page) const { return m_helpPages[page].get(); }
    ButtonObject* GetHelpCloseButton() const { return m_helpClose.get(); }
    PopupHandle GetLoginPopup() const { return m_loginPopup; }
    PopupHandle GetLanguagePopup() const { return m_languagePopup; }
    bool IsHelpOpen() const { return m_helpOpen; }
    uint8_t GetLeaving() const { return m_leaving; }

  private:
    void LayOutSettingRows();
    void LayOutColumn();
    void LayOutHelpPanel();
    void AnswerPopups();
    void AnswerLoginPopup();
    void AnswerLanguagePopup();
    void UpdateSettings();
    void UpdateColumn();
    void UpdateHelpPanel();
    bool IsRowClicked(int row);
    // True when the effect level changed.
    bool StepEffectLevel();
    void OpenHelpPage(int page);
    void DrawSettingRows() const;
    void DrawAccountBox() const;
    void DrawColumnButton(ButtonObject& button, int frame) const;
    void DrawHelpPanel() const;
    bool TouchFirst(std::initializer_list<ButtonObject*> buttons);

    SpriteDataManager* m_sheet = nullptr;
    SpriteDataManager* m_frameSheet = nullptr;
    VtRect m_panel;
    std::unique_ptr<ButtonObject> m_back;
    std::unique_ptr<ButtonObject> m_settings[kRows][kZones];
    std::unique_ptr<ButtonObject> m_login;
    std::unique_ptr<ButtonObject> m_help;
    std::unique_ptr<ButtonObject> m_credits;
    std::unique_ptr<ButtonObject> m_language;
    std::unique_ptr<ButtonObject> m_helpPages[kHelpPages];
    std::unique_ptr<ButtonObject> m_helpClose;
    VtRect m_accountBox;
    double m_rowY[kRows] = {};
    double m_switchX = 0.0;
    PopupHandle m_loginPopup = -1;
    PopupHandle m_languagePopup = -1;
    bool m_guest = false;
    bool m_helpOpen = false;
    uint8_t m_leaving = kMayLeave;
};
