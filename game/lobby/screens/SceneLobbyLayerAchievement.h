#pragma once
// The achievements screen (layer 12): every achievement in a scrolling list, claimable ones
// first, each with its blue or leaf reward. A completed achievement's reward is claimed from
// the game server (request 51); a refusal offers a retry and a failed transfer grants it on
// the device. A completed achievement can be shared to the social network. The knob of the
// scroll bar can be dragged. Frame thread only.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/ui/KnobGrip.h"
#include "game/lobby/SceneLayer.h"
#include "game/lobby/screens/AchievementRow.h"

#include <memory>
#include <vector>

class ButtonObject;
struct RXHttpRequest;
class Scroll;
class SpriteDataManager;
class TiXmlElement;

class SceneLobbyLayerAchievement : public SceneLayer {
  public:
    static constexpr int kRowHeight = 82;
    static constexpr int kRowPitch = 87;
    static constexpr double kTrackHeight = 317.0;

    SceneLobbyLayerAchievement(int layerId, ChangeSceneCallback callback);
    ~SceneLobbyLayerAchievement() override;

    bool Init() override;
    void Draw() override;
    void Update() override;
    void Release() override;
    void Touch() override;
    void ButtonActions() override;
    void Hook() override {}
    bool HasPendingNotice() override { return false; }

    const std::vector<std::unique_ptr<AchievementRow>>& GetRows() const { return m_rows; }
    AchievementRow* FindRow(int id) const;
    // The row's centre on screen, with the list's current offset.
    VtPoint RowCentre(int index) const;
    VtRect GetListArea() const { return m_listArea; }
    VtRect GetTrack() const { return m_track; }
    VtPoint GetKnob() const { return m_knob; }
    Scroll* GetScroll() const { return m_scroll.get(); }
    ButtonObject* GetBack() const { return m_back.get(); }
    PopupHandle GetPopup() const { return m_popup; }

  private:
    void BuildRows();
    void StartTutorial();
    void UpdateBlink();
    void UpdateKnob();
    void UpdateRows();
    void PollReplies();
    void ReadClaimReply(const RXHttpRequest& reply);
    void ApplyClaim(const TiXmlElement& server);
    void MarkRewarded(int id);
    void GrantLocally();
    void AnswerRetry();
    void Claim(int id);
    void Post(const AchievementRow& row);
    void ClosePopup();
    void DragKnob(double touchY);
    void DrawRows();
    void DrawRow(AchievementRow& row);
    void DrawReward(const AchievementRow& row) const;
    void DrawTutorial(bool listHint) const;
    void DrawScrollBar() const;

    std::vector<std::unique_ptr<AchievementRow>> m_rows;
    std::unique_ptr<ButtonObject> m_back;
    SpriteDataManager* m_sheet = nullptr;
    VtRect m_panel;
    VtRect m_listArea;
    std::unique_ptr<Scroll> m_scroll;
    VtRect m_track;
    VtPoint m_knob;
    KnobGrip m_grip;
    int m_claimedId = -1;
    PopupHandle m_popup = -1;
    bool m_blink = false;
    double m_blinkTimer = 0.0;
};
