#pragma once
// The lobby's home screen (layer 19): the camp picture with every owned army unit, 17 menu
// entries with badges laid over it, the docked social panel, and the ways out to the other
// lobby screens, the stage selection and the special-world battle. On entering it runs the
// one-time checks that may open popups (sale offer, invite reward, the publisher's notice
// view, the event page, the update and review prompts); those flags hold for the whole
// program run, not per visit. A leaving screen stays inert until the lobby deletes it.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/lobby/LobbyMenuEntry.h"
#include "game/lobby/SceneLayer.h"

#include <cstdint>
#include <memory>

class ButtonObject;
class PopupSocial;
class SpriteDataManager;

class SceneLobbyLayerInfiniteMode : public SceneLayer {
  public:
    static constexpr int kEntryCount = 17;
    static constexpr int kSpecialWorld = 100;
    // Entry indexes with fixed roles.
    enum Entry {
        kAdventure = 0,
        kDefence = 1,
        kSocialTab4 = 2,
        kShop = 3,
        kEquipment = 4,
        kDailyMissions = 5,
        kOptions = 6,
        kFriends = 7,
        kPosts = 8,
        kSocialTab2 = 9,
        kAchievements = 10,
        kHiddenEntry = 11,
        kNotice = 12,
        kPetCollection = 13,
        kGameCenter = 14,
        kGameCenterView = 15,
        kGameCenterInvite = 16,
    };

    // The layer id is not kept.
    SceneLobbyLayerInfiniteMode(int layerId, ChangeSceneCallback callback);
    ~SceneLobbyLayerInfiniteMode() override;

    bool Init() override;
    void Draw() override;
    void Update() override;
    void Release() override {}
    void Touch() override;
    void ButtonActions() override {}
    void Hook() override {}
    // The update prompt, else (with the invite-reward switch on) the review prompt.
    bool HasPendingNotice() override;

    // Clears the defence flag and loads the special stage's map; false when it fails.
    bool SetMapData();
    void GoToStageSelect();
    // Gives the empty deck slots to owned army units and skills without one, then saves.
    static void FillEmptyDeckSlots();
    // Forgets what the lobby offers once per run (notice view, invite reward, event page,
    // update prompt) and waits for the notice view again, as at a new start of the program.
    static void StartNewRun();
    // Serves a request of the social panel: 3 the special-world battle, 4 the defence deck
    // screen; other codes do nothing.
    void ServeSocialRequest(int request);

    const LobbyMenuEntry& GetEntry(int index) const { return m_entries[index]; }
    PopupSocial* GetSocialPanel() const { return m_social; }
    bool IsLeaving() const { return m_leaving; }
    int GetSpecialWorld() const { return m_specialWorld; }
    int GetSpecialStage() const { return m_specialStage; }

  private:
    // Building the entries.
    void BuildEntries();
    VtPoint PictureSize(uint32_t picture) const;
    void AnchorEntries();
    void SetEventBadges();
    // Any of the five invite-reward rows needs invitations.
    static bool IsInviteRewardOffered();
    // Entry actions; -1 (or an index above 16) only refreshes the badges.
    void PerformEntry(int index);
    int TakeClickedEntry();
    void RequestLayer(int layerId);
    void ShowGameCenterPanel(bool shown);
    bool IsGameCenterPanelOpen() const { return m_entries[kGameCenterView].visible; }
    void RefreshBadges();
    void OpenSignUp();
    void OpenNoticePage();
    void FindSpecialStage();

    // The one-time checks.
    void CheckSaleOffer();
    void CheckInviteReward();
    void CheckServerError();
    bool CheckUpdatePrompt();
    bool CheckReviewPrompt();
    void AnswerUpdatePrompt();
    void CheckEventPage();
    void RequestNoticeView();
    static void OnNoticeView(int code, int a, int b);

    // Per-frame popup handling.
    void UpdatePopups();
    void StartTutorial();
    bool IsTutorialReady(int category) const;

    // Drawing and touching.
    void DrawCamp() const;
    void DrawEntry(int index);
    void DrawGameCenterPanel();
    void DrawBadge(const LobbyMenuEntry& entry) const;
    void DrawTutorial() const;
    VtRect GameCenterPanelRect() const;
    VtPoint GameCenterPanelPoint() const;
    // Whether the hint of the current tutorial step applies; `forTouch` uses the touch
    // gate's variant of the rule.
    bool IsTutorialHintShown(bool forTouch) const;
    void TouchGameCenterPanel();

    LobbyMenuEntry m_entries[kEntryCount];
    std::unique_ptr<ButtonObject> m_buttons[kEntryCount];
    SpriteDataManager* m_menuSheet = nullptr;
    SpriteDataManager* m_campSheet = nullptr;
    PopupSocial* m_social = nullptr;
    PopupHandle m_updatePrompt = -1;
    PopupHandle m_signUp = -1;
    PopupHandle m_inviteReward = -1;
    PopupHandle m_serverError = -1;
    PopupHandle m_review = -1;
    uint8_t m_specialWorld = kSpecialWorld;
    uint8_t m_specialStage = 0;
    bool m_leaving = false;
    bool m_firstUpdate = false;
};
