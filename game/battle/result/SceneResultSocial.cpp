// The result's social follow-ups: the stage-rank cache the world map reads (and the friend
// whose top score the result took), the rank-up layer when the player passes friends in
// the ranking, the thanks to the support friends, the top-rank card, and the player's
// defence progress.

#include "engine/platform/input/VtTouch.h"
#include "engine/platform/system/VtDebug.h"
#include "game/battle/result/SceneResult.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/tables/StageMapData.h"
#include "game/foundation/text/GameTextLoader.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/social/popups/PopupStageTopRank.h"
#include "game/stageselect/StageRankCache.h"

#include <algorithm>

#include <iterator>
#include <string>

namespace {

constexpr int kThanksMessage = 2;
constexpr int kRankUpMessage = 3;
constexpr int kOvertakeMessage = 9;
constexpr int kThanksTemplate = 13;
constexpr int kRankUpTemplate = 14;
constexpr int kOvertakeTemplate = 15;
constexpr int kStagesPerLevel = 20;

constexpr double kButtonWidth = 120.0;
constexpr double kButtonHeight = 40.0;
constexpr float kRaysSeconds = 8.0f;

constexpr int kSocialAnswers[] = {2, 3, 5};
// A network that never answers does not keep the scene deaf to touches for longer.
constexpr double kSocialWaitSeconds = 15.0;

SocialManager* SocialLayer()
{
    return SocialManager::GetInstance();
}

// A friend who is a real person on the network and not a random user.
bool IsMessageable(const SocialUser* user)
{
    // The null test comes first, so an empty support slot can be passed in directly.
    return user && user->m_byPlaceholder == 0 && !user->m_bRandomUser;
}

const char* Nickname(const SocialUser* user)
{
    // An empty string stands in for a missing user, so the text formatting is never handed a null
    // name.
    return user ? user->m_szNickname : "";
}

// "World-stage" as the overtake message names it: normal, hell or death levels of 20.
std::string StageText(int world, int stage)
{
    // Stages 0 to 19 are normal, 20 to 39 hell and 40 upwards death. World 0, stage 25 picks the
    // hell text with the numbers 1 and 6, since 25 % 20 + 1 is 6.
    const char* key = stage < kStagesPerLevel       ? "sng_world_stage_normal"
                      : stage < 2 * kStagesPerLevel ? "sng_world_stage_hell"
                                                    : "sng_world_stage_death";
    return TextFormat::Fill(TextScript::GetInstance()->GetText(key), {world + 1, stage % kStagesPerLevel + 1});
}

} // namespace

// Updates two lists for the stage: the player's own best scores and the top score among friends.
// The file is written only if something changed, and the friend who lost the top place is
// remembered for the card and the overtake message.
void SceneResult::UpdateStageRankCache(int world, int stage, int score)
{
    StageRankCache cache;
    // A world the map never opened (or a damaged file) is left to the map to fetch.
    if (!cache.Read(world))
        return;
    bool changed = false;
    bool ownFound = false;
    for (StageRankEntry& entry : cache.own) {
        if (entry.stage != stage)
            continue;
        ownFound = true;
        // The own score only ever rises here. The loop has no break, so a repeated entry for the
        // same stage is raised too.
        if (entry.score < score) {
            entry.score = score;
            changed = true;
        }
    }
    // The map shows the player as the holder of records under the player's own number.
    const int32_t self = UserDataManager::GetInstance()->GetUserSeq();
    SocialUser* passed = nullptr;
    bool topFound = false;
    for (StageRankEntry& entry : cache.friends) {
        if (entry.stage != stage)
            continue;
        topFound = true;
        // A tie also takes the top place: 5000 against a friend's 5000 makes the player the
        // holder. The old holder has to be looked up before userId is overwritten. It stays null
        // when the player already held the record or the holder is not in the friend list.
        if (score >= entry.score) {
            passed = entry.userId == self ? nullptr : FindFriendBySeq(entry.userId);
            entry.score = score;
            entry.userId = self;
            changed = true;
        }
        // Only the first top entry of the stage counts; later ones are left alone.
        break;
    }
    if (!topFound) {
        // With no top entry yet the player becomes the holder, but nobody was passed, so no
        // overtake follows.
        cache.friends.push_back(StageRankEntry{self, stage, score});
        changed = true;
    }
    if (!ownFound) {
        // Own entries added here carry -1 as the user id, unlike the top entries, which need the
        // real number to tell the player from friends.
        cache.own.push_back(StageRankEntry{-1, stage, score});
        changed = true;
    }
    if (!changed)
        return;
    // A stage played with friends still updates the cache, but names no overtaken friend, so
    // LeaveAfterItems shows no card for it.
    if (!m_withFriends && passed)
        m_overtakenFriend = passed;
    cache.Write(world);
}

// Linear search by sequence number. Returns null when no friend has it, and callers treat that as
// nobody to notify.
SocialUser* SceneResult::FindFriendBySeq(int32_t seq) const
{
    SocialManager* social = SocialLayer();
    for (int i = 0; i < social->GetFriendCount(); ++i) {
        SocialUser* user = social->GetFriend(i);
        if (user && user->m_nSeq == seq)
            return user;
    }
    return nullptr;
}

// Stores a new best score in the player's own user, then compares the rank before and after.
// Returns true only when the rank improved and the layer was started. The new scores stay stored
// even when it returns false.
bool SceneResult::RecordRankUp()
{
    SocialManager* social = SocialLayer();
    SocialUser* me = social->GetMyUser();
    if (m_withFriends || UserDataManager::GetInstance()->IsDefenceBattle() || !me || me->m_nRankScore >= m_stageScore)
        return false;
    // The old score must be read before it is overwritten, since the old rank is counted against
    // it below.
    const int32_t oldScore = me->m_nRankScore;
    me->m_nRankScore = m_stageScore;
    me->m_nScoreAttack = m_scoreAttack;
    me->m_nScoreSkill = m_scoreSkill;
    me->m_nScoreTime = m_scoreTime;
    me->m_byScoreMultiple = static_cast<uint8_t>(m_stars);
    // A rank is 1 plus the number of friends with a strictly higher score. Going from 100 to 300
    // with friends at 400, 200 and 150 moves the player from rank 4 to rank 2.
    int oldRank = 1;
    int newRank = 1;
    SocialUser* bragged = nullptr;
    for (int i = 0; i < social->GetFriendCount(); ++i) {
        SocialUser* user = social->GetFriend(i);
        if (!user || user->m_byPlaceholder != 0)
            continue;
        oldRank += user->m_nRankScore > oldScore ? 1 : 0;
        newRank += user->m_nRankScore > m_stageScore ? 1 : 0;
        // Picks the highest friend strictly below the new score, and the last one in the list on a
        // tie. In the example above that is the friend at 200.
        if (user->m_nRankScore < m_stageScore && (!bragged || user->m_nRankScore >= bragged->m_nRankScore))
            bragged = user;
    }
    // A lower number is a better rank, so an equal one means nobody was passed.
    if (newRank >= oldRank)
        return false;
    m_flowStep = kRankUpStep;
    m_presentState = kRankUpShown;
    m_newRank = newRank;
    m_braggedFriend = bragged;
    // The friend can be null although the rank rose: going from 100 to 300 with a single friend at
    // exactly 300 gives rank 1 instead of 2, but nobody is strictly below.
    for (SocialUser* user : {me, bragged}) {
        if (!user)
            continue;
        social->RequestProfileImage(user);
        social->LoadProfileImage(user);
    }
    SoundManager::GetInstance()->PlaySound(kSoundFanfare);
    return true;
}

// Advances the layer by one update. Step -1 places the buttons and blocks touches, steps 0 and 1
// each wait for a tween to end, and step 2 stays until the layer is left.
void SceneResult::UpdateRankUp()
{
    Tween& swap = m_tweens[kRankUpTween];
    const double w = m_screenRect.width;
    const double h = m_screenRect.height;
    switch (m_rankUpLayerStep) {
    case -1:
        m_touchConsumed = true;
        // The buttons sit 30 units either side of the middle: at a width of 480 the first spans 90
        // to 210 and the second 270 to 390.
        m_rankUpButtonRects[0].Set(w / 2 - 150, h / 2 + 120, kButtonWidth, kButtonHeight);
        m_rankUpButtonRects[1].Set(w / 2 + 30, h / 2 + 120, kButtonWidth, kButtonHeight);
        swap.Start(0.0f, 0.0f, 0.0f, 0.1f, 1.0f, 0);
        m_rankUpLayerStep = 0;
        break;
    case 0:
        if (!swap.IsActive()) {
            swap.Start(0.0f, 0.0f, 90.0f, 0.0f, 0.6f, 0);
            m_rankUpLayerStep = 1;
        }
        break;
    case 1:
        if (!swap.IsActive()) {
            m_rankUpLayerStep = 2;
            // Touches are let through only now, after both tweens have run, so a tap during the
            // opening cannot press a button.
            m_touchConsumed = false;
        }
        break;
    default:
        break;
    }
    Tween& rays = m_tweens[kRaysTween];
    rays.Update();
    // Starting again whenever the tween has ended keeps the rays turning, one round in 8 seconds.
    if (!rays.IsActive())
        rays.Start(0.0f, 0.0f, 359.0f, 0.0f, kRaysSeconds, 0);
    SocialManager* social = SocialLayer();
    for (SocialUser* user : {m_braggedFriend, social->GetMyUser()}) {
        // A picture may finish downloading while the layer is already up, so it is loaded here as
        // soon as it is ready. Once m_pImage is set the call is no longer made.
        if (user && user->m_bImageReady && !user->m_pImage)
            social->LoadProfileImage(user);
    }
    social->UpdateProfileImageDownload();
}

void SceneResult::LeaveRankUpLayer()
{
    // Keeps the touch that closed the layer from being used again, as TouchVersus ignores touches
    // while this is set.
    m_touchConsumed = true;
    m_flowStep = 6;
    m_presentState = kToStart;
}

// Acts only on the start of a touch. The first button leaves the layer. The second marks a message
// as pending if one can be sent to the bragged friend, and otherwise leaves as well.
void SceneResult::TouchRankUpLayer()
{
    if (VtTouch_GetLastState() != VtTouchState_Began)
        return;
    const VtTouchInfo* touch = VtTouch_GetInfo(0);
    if (!touch || touch->state != VtTouchState_Began)
        return;
    // Works on copies, because the shift below would otherwise move the stored buttons further
    // with every touch.
    VtRect buttons[2] = {m_rankUpButtonRects[0], m_rankUpButtonRects[1]};
    const bool random = m_braggedFriend && m_braggedFriend->m_bRandomUser;
    // A random user cannot be messaged, so only the first button is tested, moved right by 96
    // units (120 / 5 * 4).
    if (random)
        buttons[0].x += buttons[0].width / 5 * 4;
    for (int i = 0; i < (random ? 1 : 2); ++i) {
        if (!VtRect::IsPointOnOrInside(buttons[i], touch->current))
            continue;
        SocialManager* social = SocialLayer();
        m_messagePending = i == 1 && social->GetMyUser() && m_braggedFriend && m_braggedFriend->m_byPlaceholder == 0 &&
                           social->CanSendMessage(m_braggedFriend, kRankUpMessage);
        if (!m_messagePending)
            LeaveRankUpLayer();
        return;
    }
}

void SceneResult::SendRankUpMessage()
{
    bool sent = false;
    if (m_braggedFriend) {
        std::string text;
        GameTextLoader().FormatText(text, kRankUpTemplate, Nickname(SocialLayer()->GetMyUser()),
                                    m_braggedFriend->m_szNickname);
        sent = SocialLayer()->SendMessage(kRankUpMessage, m_braggedFriend, text);
    }
    // With no friend, or when SendMessage returns false, the layer is left here so that the player
    // is not held on it.
    if (!sent)
        LeaveRankUpLayer();
}

void SceneResult::PollSocialEvents()
{
    if (!m_awaitingSocialEvent)
        return;
    // The time limit is checked before the event is read, so an answer found only after 15 seconds
    // no longer brings the box back.
    if (TimeManager::GetInstance()->GetWallClock() - m_socialWaitStart >= kSocialWaitSeconds) {
        VtDebug_Log("SceneResult : the social network did not answer within %d s; no more thanks are offered",
                    static_cast<int>(kSocialWaitSeconds));
        m_awaitingSocialEvent = false;
        return;
    }
    // Takes one event code per call. A code that is not among the social answers is dropped and
    // the wait goes on.
    const int code = SocialLayer()->PopEventCode();
    if (std::find(std::begin(kSocialAnswers), std::end(kSocialAnswers), code) == std::end(kSocialAnswers))
        return;
    m_awaitingSocialEvent = false;
    // One friend left to thank in either slot is enough to show the box again.
    for (int slot = 0; slot < 2; ++slot) {
        if (IsMessageable(SocialLayer()->GetSelectedFriend(slot))) {
            ShowSupportThanks();
            return;
        }
    }
}

void SceneResult::ShowSupportThanks()
{
    PopupManager* popups = PopupManager::GetInstance();
    // An older box is closed first, because its handle is about to be overwritten.
    ClosePopupHandle(&m_supportThanksPopup);
    m_supportThanksPopup =
        popups->OpenPopup(kPopupMessageBox, kPopupFrame, TextScript::GetInstance()->GetText("social_text_19"));
    popups->AddButton(m_supportThanksPopup, kOkButton);
    popups->AddButton(m_supportThanksPopup, kCloseButton);
}

// One friend is thanked per OK; the box comes back for the next once the network answered.
void SceneResult::SendSupportThanks()
{
    SocialManager* social = SocialLayer();
    for (int slot = 0; slot < 2; ++slot) {
        SocialUser* user = social->GetSelectedFriend(slot);
        if (!IsMessageable(user))
            continue;
        std::string text;
        GameTextLoader().FormatText(text, kThanksTemplate, Nickname(social->GetMyUser()), nullptr);
        social->SendMessage(kThanksMessage, user, text);
        // Emptying the slot is what moves the next call on to the other friend; without it the
        // same friend would be thanked again.
        social->SetSelectedFriend(slot, nullptr);
        break;
    }
    // Waits for an answer only if somebody is left. With two friends the first OK starts a wait,
    // and the second leaves both slots empty and ends the chain.
    m_awaitingSocialEvent = IsMessageable(social->GetSelectedFriend(0)) || IsMessageable(social->GetSelectedFriend(1));
    m_socialWaitStart = TimeManager::GetInstance()->GetWallClock();
}

void SceneResult::UpdateSocialPopups()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (m_supportThanksPopup != -1) {
        if (popups->IsButtonClicked(m_supportThanksPopup, kOkButton)) {
            // SendSupportThanks runs before the box is closed, and the close button closes it
            // without thanking anyone.
            SendSupportThanks();
            ClosePopupHandle(&m_supportThanksPopup);
        } else if (popups->IsButtonClicked(m_supportThanksPopup, kCloseButton)) {
            ClosePopupHandle(&m_supportThanksPopup);
        }
    }
    if (m_topRankPopup != -1) {
        const auto* card = popups->FindPopupAs<PopupStageTopRank>(m_topRankPopup, kPopupStageTopRank);
        if (card && card->GetResult() == 1) {
            // The card is closed before the message goes out, because SendOvertakeMessage ends
            // with the scene change.
            ClosePopupHandle(&m_topRankPopup);
            SendOvertakeMessage();
        }
    }
}

void SceneResult::ShowTopRankPopup(const SocialUser* user)
{
    PopupManager* popups = PopupManager::GetInstance();
    ClosePopupHandle(&m_topRankPopup);
    m_topRankPopup = popups->OpenPopup(kPopupStageTopRank, kPopupFrame, "");
    // World and stage count from 0 inside and from 1 on the card, and the stage restarts at each
    // level: stage 25 is shown as 6.
    if (auto* card = popups->FindPopupAs<PopupStageTopRank>(m_topRankPopup, kPopupStageTopRank))
        card->SetText(m_world + 1, m_stage % kStagesPerLevel + 1, Nickname(user));
}

// Sending is optional, leaving is not: the map is cleared and the lobby opened even when there is
// no friend or no message may be sent.
void SceneResult::SendOvertakeMessage()
{
    SocialManager* social = SocialLayer();
    if (m_overtakenFriend && social->CanSendMessage(m_overtakenFriend, kOvertakeMessage)) {
        std::string text;
        GameTextLoader().FormatText(text, kOvertakeTemplate, Nickname(social->GetMyUser()),
                                    StageText(m_world, m_stage).c_str());
        social->SendMessage(kOvertakeMessage, m_overtakenFriend, text);
    }
    StageMapData::GetInstance()->Clear();
    ChangeScene(kLobbyScene);
}

// The progress is stored for a lost battle too; the ranking entry changes only after a clear. Each
// call on a clear adds 1 to clearCount, so it must run once per result.
void SceneResult::ApplyDefenceProgress(int progress, int stars)
{
    UserDataManager::GetInstance()->SetDefenceProgress(progress);
    if (!m_cleared)
        return;
    OwnRankingEntry* entry = SocialLayer()->GetOwnRankingEntry();
    ++entry->clearCount;
    entry->stars = stars;
    entry->score = m_stageScore;
}
