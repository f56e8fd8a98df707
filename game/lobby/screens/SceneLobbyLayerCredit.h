#pragma once
// The credits screen (layer 10): the blocks of "credit.xml" fly in letter by letter, hold and
// fly out; between two blocks a target crosses the screen and every hit scores 3 points plus
// the run of hits before it. A score above 0 is paid out as blue through the game server
// (request 71; on the device when the request fails) and shown on a result panel before
// the screen returns to the options screen. Frame thread only.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/lobby/SceneLayer.h"
#include "game/lobby/screens/CreditLetter.h"
#include "game/lobby/screens/CreditLine.h"

#include <memory>
#include <vector>

class ButtonObject;
struct RXHttpRequest;
class SpriteDataManager;
class TiXmlElement;

class SceneLobbyLayerCredit : public SceneLayer {
  public:
    static constexpr int kOptionsLayer = 8;
    static constexpr int kBasePoints = 3;
    static constexpr double kTapInterval = 1.5;
    enum State { kWaitScript, kNextBlock, kHold, kFlyOut, kLaunch, kTargetFlies };

    SceneLobbyLayerCredit(int layerId, ChangeSceneCallback callback);
    ~SceneLobbyLayerCredit() override;

    bool Init() override;
    void Draw() override;
    void Update() override;
    void Release() override;
    void Touch() override;
    void ButtonActions() override;
    void Hook() override {}
    bool HasPendingNotice() override { return false; }

    // The sprite symbol of a letter, or -1 for a character drawn as a square.
    static int LetterSymbol(int character, int lineType);

    const std::vector<CreditLine>& GetLines() const { return m_lines; }
    const std::vector<CreditLetter>& GetLetters() const { return m_letters; }
    int GetState() const { return m_state; }
    int GetScore() const { return m_score; }
    int GetCombo() const { return m_combo; }
    bool IsEnding() const { return m_ending; }
    bool IsFinished() const { return m_finished; }
    const Tween& GetTarget() const { return m_targetPath; }
    // The frame's fade: in while opening, out while closing.
    const Tween& GetFade() const { return m_fade; }
    ButtonObject* GetBack() const { return m_back.get(); }
    PopupHandle GetWaitPopup() const { return m_waitPopup; }

  private:
    // The target sheet's symbol of the mini game's target.
    static constexpr int kTargetSymbol = 11;

    void ReadScript();
    void RunSequence();
    void BuildBlock();
    void FlyLettersOut();
    bool LaunchTarget();
    void UpdateLetters();
    void HandleTap();
    void EndCredits();
    void SendReward();
    void PollReplies();
    void ReadRewardReply(const RXHttpRequest& reply);
    void SettleLocally();
    void StepResultPanel();
    void StepPhase();
    void CloseWaitPopup();
    double LetterSize(int lineType) const;
    void DrawLetters() const;
    void DrawHitPopup() const;
    void DrawResultPanel() const;

    SpriteDataManager* m_letterSheet = nullptr;
    SpriteDataManager* m_targetSheet = nullptr;
    SpriteDataManager* m_frameSheet = nullptr;
    SpriteDataManager* m_resultSheet = nullptr;
    SpriteDataManager* m_currencySheet = nullptr;
    std::unique_ptr<ButtonObject> m_back;
    VtRect m_screen;
    std::vector<CreditLine> m_lines;
    size_t m_cursor = 0;
    std::vector<CreditLetter> m_letters;
    int m_state = kWaitScript;
    Tween m_timer;
    Tween m_targetPath;
    Tween m_targetSpin;
    bool m_tapPending = false;
    bool m_tapTaken = false;
    VtPoint m_tap;
    double m_tapTime = 0.0;
    int m_score = 0;
    bool m_hit = false;
    int m_combo = 0;
    int m_shownCombo = 0;
    VtPoint m_hitPoint;
    Tween m_hitTween;
    Tween m_phase;
    Tween m_fade;
    PopupHandle m_waitPopup = -1;
    bool m_ending = false;
    bool m_finished = false;
    Tween m_resultTween;
    int m_resultStep = 0;
};
