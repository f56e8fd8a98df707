#pragma once
// The lobby's bare main screen (layer 2): a message box with a check box when it opens, the
// application-update and store-review prompts at the start of a visit, and the guides of the
// progress tutorial, whose active steps block the screen's buttons. It has no buttons of its
// own. Frame thread only.

#include "game/foundation/popups/PopupManager.h"
#include "game/lobby/SceneLayer.h"

class SpriteDataManager;

class SceneLobbyLayerMain : public SceneLayer {
  public:
    SceneLobbyLayerMain(int layerId, ChangeSceneCallback callback) : SceneLayer(layerId, callback) {}

    bool Init() override;
    void Draw() override;
    void Update() override;
    void Release() override {}
    void Touch() override;
    void ButtonActions() override;
    void Hook() override {}
    // The update prompt first; then, with the invite-reward switch on, the review prompt.
    bool HasPendingNotice() override;

    PopupHandle GetMessage() const { return m_message; }
    PopupHandle GetUpdatePrompt() const { return m_updatePrompt; }
    PopupHandle GetReview() const { return m_review; }

  private:
    bool CheckUpdatePrompt();
    bool CheckReviewPrompt();
    void AnswerUpdatePrompt();
    bool IsTutorialBlocking(bool completeOnTouchEnd) const;
    bool IsGuideShown() const;

    PopupHandle m_message = -1;
    SpriteDataManager* m_sheet = nullptr;
    PopupHandle m_review = -1;
    PopupHandle m_updatePrompt = -1;
};
