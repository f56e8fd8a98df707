#pragma once
// The deck screen shown before a stage starts (and inside the lobby's defence deck screen):
// four pages chosen by tabs (skill deck, army deck, base upgrades, support pet) over a strip
// with the page's deck slots and, on the army and skill pages, two support-friend slots,
// under the lobby menu bar whose start button shows the stage's soul cost. The start test
// warns once per panel about a newly won skill or army left out of the deck and blocks a
// stage the player's soul cannot pay for. It also drives the deck screen's tutorial steps.
// Frame thread, touches under the frame mutex.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupManager.h"

#include <memory>

class ArmyDeckPanel;
class BaseLevelUpPanel;
class ButtonObject;
class MainMenu;
class PetSelect;
class SkillDeckPanel;
class SpriteDataManager;

class DeckPanel {
  public:
    enum Page { kSkillPage = 0, kArmyPage = 1, kBasePage = 2, kPetPage = 3 };
    static constexpr int kSupportSlots = 2;
    // Buttons of the warning and soul shortage message boxes.
    static constexpr int kToSkillsButton = 78;
    static constexpr int kToArmiesButton = 76;
    static constexpr int kCloseMessageButton = 104;
    static constexpr int kToShopButton = 11;

    DeckPanel();
    ~DeckPanel();
    DeckPanel(const DeckPanel&) = delete;
    DeckPanel& operator=(const DeckPanel&) = delete;

    // Loads the sprites, lays the panel out and builds the menu bar, tabs and pages; true.
    bool Init(bool unused);
    // A cost of -1 takes the stage record's soul cost.
    void SetStage(int world, int stage, int cost);
    void Update();
    void Draw();
    void Touch();
    // False without a menu bar; consumes the click.
    bool IsMenuButtonClicked(int id);
    // The start test: true once, when the start button was clicked and nothing blocks it.
    bool TryStart();
    // True once after the close button; clears the selections (sound 87).
    bool IsCloseClicked();
    // The start sound and the soul and cost animations.
    void PlayStartEffects();
    // Builds the pet page again (after the equipment or shop screen was over it).
    void RebuildPetPage();
    // Selects the first owned card of the army and skill pages.
    void ResetSelection();
    // Where the scene draws the deck guide: the page background's centre.
    VtPoint GetGuidePoint() const;
    void Release();

    int GetPage() const { return m_page; }
    int GetSelection() const { return m_selection; }
    int GetStageCost() const { return m_stageCost; }
    int GetWorld() const { return m_world; }
    int GetStage() const { return m_stage; }
    bool IsArmyNew() const { return m_armyNew; }
    bool IsSkillNew() const { return m_skillNew; }
    PopupHandle GetMessagePopup() const { return m_messagePopup; }
    PopupHandle GetFriendPopup() const { return m_friendPopup; }
    VtRect GetPanelRect() const { return m_panelRect; }
    MainMenu* GetMenu() const { return m_menu.get(); }
    ButtonObject* GetCloseButton() const { return m_closeButton.get(); }
    // The tab of a page.
    ButtonObject* GetTab(int page) const;
    // Null until the strip was first drawn on the army or skill page.
    ButtonObject* GetSupportSlot(int slot) const;
    ArmyDeckPanel* GetArmyPage() const { return m_armyPage.get(); }
    SkillDeckPanel* GetSkillPage() const { return m_skillPage.get(); }
    BaseLevelUpPanel* GetBasePage() const { return m_basePage.get(); }
    PetSelect* GetPetPage() const { return m_petPage.get(); }

  private:
    // The first page tab's animation on the deck sheet.
    static constexpr int kFirstPageAnimation = 2;
    // The tutorial category whose steps wait for a tap.
    static constexpr int kTapCategory = 4;

    void Layout();
    VtRect PageFrame() const;
    VtRect StripFrame() const;
    double StripAdjustment() const;
    void CreateTabs();
    void CreatePages();
    void CreatePetPage();

    // Update steps.
    void UpdateTabs();
    void UpdateMessagePopup();
    void UpdatePage();
    void UpdateSupportSlots();
    void OpenSupportFriends();
    void OpenAccountPopup();
    void UpdateFriendPopup();
    void CloseMessagePopup();

    // Start test steps.
    bool WarnAboutNewSkill();
    bool WarnAboutNewArmy();
    bool LacksSoul();
    void OpenWarning(const char* textKey, int firstButton);

    // Tutorial.
    static bool IsTutorialStageCleared();
    static bool IsTutorialTap();

    // Drawing.
    void DrawPage();
    void DrawStrip();
    void DrawSupportSlots();
    void CreateSupportSlots(double top);
    void DrawSupportSlot(int slot) const;
    void DrawNoSlotNote(double stripTop) const;
    void DrawTabs() const;
    void DrawTutorialGuides() const;
    void DrawGuideAt(VtPoint at) const;
    VtPoint PanelCentre() const;

    VtRect m_panelRect;
    SpriteDataManager* m_pageSprites = nullptr;
    SpriteDataManager* m_buttonSprites = nullptr;
    std::unique_ptr<ButtonObject> m_closeButton;
    std::unique_ptr<ButtonObject> m_armyTab;
    std::unique_ptr<ButtonObject> m_skillTab;
    std::unique_ptr<ButtonObject> m_baseTab;
    std::unique_ptr<ButtonObject> m_petTab;
    std::unique_ptr<ButtonObject> m_supportSlots[kSupportSlots];
    std::unique_ptr<ArmyDeckPanel> m_armyPage;
    std::unique_ptr<SkillDeckPanel> m_skillPage;
    std::unique_ptr<BaseLevelUpPanel> m_basePage;
    std::unique_ptr<PetSelect> m_petPage;
    int m_page = kArmyPage;
    int m_selection = -1;
    int m_world = 0;
    int m_stage = 0;
    VtPoint m_pageOrigin;
    VtPoint m_stripOrigin;
    double m_guideY = 0.0;
    bool m_skillWarningShown = false;
    bool m_armyWarningShown = false;
    PopupHandle m_messagePopup = -1;
    PopupHandle m_friendPopup = -1;
    PopupHandle m_accountPopup = -1;
    bool m_armyNew = false;
    bool m_skillNew = false;
    int m_stageCost = 0;
    std::unique_ptr<MainMenu> m_menu;
    bool m_startAccepted = false;
};
