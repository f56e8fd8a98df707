#pragma once
// The social hub's defence ranking page: its buttons and level plate, the ranking (asked of
// the server, or rebuilt from the social manager's cache) with the player's defence state,
// the grade messages, the weekly reward notices and the step purchase with its level-skip
// popup. Owned by the hub, whose rows, layout, drawing and request plumbing it uses.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/managers/SocialManager.h"

#include <cstdint>
#include <vector>

class PopupBase;
class PopupSocial;
class TiXmlElement;
struct SocialPendingRequest;
struct SocialRow;
struct SocialUser;

class SocialDefencePage {
  public:
    explicit SocialDefencePage(PopupSocial& hub);

    // The defence mode opens once the first world's first stages are cleared.
    static bool IsUnlocked();
    // Forgets the grade and defence level of the run's last ranking.
    static void ForgetLastRanking();

    void Layout();
    // From the manager's cache when it holds a ranking, else asked of the server.
    void RequestRanking();
    void OnRanking(SocialPendingRequest& pending);
    // Last week's reward once per finished week, else this week's.
    void RequestReward(bool finishedWeek);
    void OnReward(SocialPendingRequest& pending, bool finishedWeek);
    // Refuses with the shop prompt when the player's defence level already reaches `step`.
    void BuyStep(int32_t step);
    void OnStepBought(SocialPendingRequest& pending);
    void OpenLevelSkip();
    void CloseLevelSkip();
    // The box of the defence level's event text.
    void ShowRankMessage(const char* text);
    void CloseRankMessage();
    void CloseAnsweredRankMessage();
    // The level-skip choice and the sign-up recommendation.
    void ServePopups();
    // True when the point is on one of the page's buttons or on the level plate.
    bool Press(const VtPoint& p);
    void Draw();

    // The ranking from the manager's cache, with no request.
    void RestoreRows();

  private:
    // Popup parameters of its boxes and banners.
    static constexpr int kBoxParam = 24;
    static constexpr int kBannerParam = 24;

    enum Rect { kRewardRect, kEnterRect, kStepBuyRect, kLevelRect, kRectCount };

    void ReadStepPurchases(const TiXmlElement& server);
    void AddOwnRow(const TiXmlElement& server);
    // `server` is null for a reply without one.
    void AddFriendRows(const TiXmlElement* server, std::vector<SocialUser*>* candidates);
    void AddRow(SocialRow* row);
    void LayoutRanking();
    void ShowGradeChange(int32_t grade);
    void OpenSignUpRecommendation();
    void DrawLevel();

    PopupSocial& m_hub;
    VtRect m_rects[kRectCount];
    SocialManager::StepBuyEntries m_stepBuy{};
    PopupBase* m_levelSkipPopup = nullptr;
    int m_accountPopupHandle = -1;
    int m_rewardNoticeHandle = -1;
    int m_rankMessageHandle = -1;
};
