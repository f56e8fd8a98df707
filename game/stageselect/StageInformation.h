#pragma once
// The panel shown after a stage was picked: its world and stage numbers, its kind, the
// armies and the pet it can reward, its enemies standing idle and the friend with the best
// score, over the lobby menu bar whose first button confirms the stage. A pet reward the
// player lacks opens the special-offer shop; the best-score box opens the stage ranking (or,
// for a guest account, the sign-up offer). A stage without a record gets only the back
// button, so the player can always leave.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupManager.h"

#include <memory>
#include <vector>

class ButtonObject;
class MainMenu;
class SpecialOfferShop;
class SpriteDataManager;
class StageWaveRecord;
class UnitCharacter;
struct SocialUser;

class StageInformation {
  public:
    static constexpr int kMaxRewardArmies = 4;
    static constexpr int kConfirmButton = 0;

    StageInformation();
    virtual ~StageInformation();
    StageInformation(const StageInformation&) = delete;
    StageInformation& operator=(const StageInformation&) = delete;

    // Builds the panel; `rankUser` (not owned, may be null) holds the stage's best score.
    void Open(int world, int stage, SocialUser* rankUser, int rankScore);
    void Update();
    void Draw();
    bool Touch();
    // False without a menu bar.
    bool IsMenuButtonClicked(int id);
    // The confirm button; completes the stage-choice step of the running tutorial.
    bool IsConfirmClicked();
    bool IsBackClicked();
    const ButtonObject* GetBackButton() const { return m_backButton.get(); }
    int GetWorld() const { return m_world; }
    // The panel's frame on the screen, raised to leave room for the reward row below it.
    static VtRect PanelFrame();
    int GetStage() const { return m_stage; }

    const std::vector<int>& GetRewardArmies() const { return m_rewardArmies; }
    // The rewarded pet's index (pet type - 1), none or one.
    const std::vector<int>& GetRewardPets() const { return m_rewardPets; }
    const std::vector<std::unique_ptr<UnitCharacter>>& GetPreviewUnits() const { return m_previewUnits; }
    bool HasPetOffer() const { return m_petOfferButton != nullptr; }
    bool IsShopOpen() const { return m_specialOfferShop != nullptr; }
    MainMenu* GetMenu() const { return m_menuBar.get(); }

  private:
    // Animations of the panel's sheet both its halves use.
    static constexpr int kPanelAnimation = 0;
    static constexpr int kRewardRowAnimation = 1;
    static constexpr int kFirstBackdropAnimation = 4;
    static constexpr int kIconFrameAnimation = 43;
    static constexpr int kPetLabelAnimation = 47;
    static constexpr int kRankBoxAnimation = 48;

    struct EnemyGroup {
        int character;
        int level;
        const StageWaveRecord* entry;
    };

    void Layout();
    void ReadRewards(uint32_t rewardCode);
    void MakePetOfferButton();
    static void JoinGroup(std::vector<EnemyGroup>* groups, const StageWaveRecord& entry);
    void BuildPreview();
    void AddPreviewUnit(const EnemyGroup& group, int index, bool boss);
    static bool OwnsPet(int petType);
    void OpenRanking();
    void UpdateRankingPopup();
    void UpdateShop();
    void UpdateAccountPopup();
    static bool CompleteTutorialStep();
    static bool IsTutorialStepShown();

    // Drawing.
    void DrawPanel() const;
    void DrawNumbers(int kind) const;
    void DrawRankBox() const;
    void DrawRewardRow() const;
    double DrawRewardSlot(double x, double centreY, SpriteDataManager* sprites, int index, bool isPet) const;
    VtRect FrameOf(int animation) const;

    std::vector<int> m_rewardArmies;
    std::vector<int> m_rewardPets;
    std::vector<std::unique_ptr<UnitCharacter>> m_previewUnits;
    VtRect m_panelRect;
    VtRect m_rewardRowRect;
    SpriteDataManager* m_panelSprites = nullptr;
    SpriteDataManager* m_petSprites = nullptr;
    SpriteDataManager* m_armySprites = nullptr;
    std::unique_ptr<ButtonObject> m_backButton;
    std::unique_ptr<ButtonObject> m_petOfferButton;
    std::unique_ptr<ButtonObject> m_rankingButton;
    std::unique_ptr<SpecialOfferShop> m_specialOfferShop;
    int m_world = 0;
    int m_stage = 0;
    bool m_backdropMirrored = false;
    int m_backdropIndex = 0;
    bool m_shopClosing = false;
    std::unique_ptr<MainMenu> m_menuBar;
    PopupHandle m_rankingPopup = -1;
    PopupHandle m_accountPopup = -1;
    SocialUser* m_rankUser = nullptr;
    int m_rankScore = 0;
};
