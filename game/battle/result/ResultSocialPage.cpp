/*
 * Runs the social side of a finished stage: it updates the cached stage ranks, remembers the
 * friend whose top score fell, and handles two popups that send messages. UpdateStageRankCache
 * sets m_overtakenFriend, which SendOvertakeMessage reads, so the cache update has to come first.
 * Thanks go round a loop: OK sends one message, PollEvents waits for the network's answer, and the
 * scene opens the box again while a support friend is left. PollEvents and UpdatePopups do a
 * little per call and must be called repeatedly; a popup id of -1 means no box is open.
 */
#include "game/battle/result/ResultSocialPage.h"

#include "engine/platform/system/VtDebug.h"
#include "game/battle/result/ResultOutcome.h"
#include "game/battle/result/ResultPopups.h"
#include "game/battle/result/SceneResult.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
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
constexpr int kOvertakeMessage = 9;
constexpr int kThanksTemplate = 13;
constexpr int kOvertakeTemplate = 15;
constexpr int kStagesPerLevel = 20;

// Event codes that end the wait in PollEvents; with another code the wait goes on until the
// timeout.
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
    return user && user->m_byPlaceholder == 0 && !user->m_bRandomUser;
}

const char* Nickname(const SocialUser* user)
{
    return user ? user->m_szNickname : "";
}

// "World-stage" as the overtake message names it: normal, hell or death levels of 20.
std::string StageText(int world, int stage)
{
    // Stages count from 0 across the three difficulties, so stage 25 takes the hell text and reads
    // as 25 % 20 + 1 = 6. From 40 upwards the death text is used.
    const char* key = stage < kStagesPerLevel       ? "sng_world_stage_normal"
                      : stage < 2 * kStagesPerLevel ? "sng_world_stage_hell"
                                                    : "sng_world_stage_death";
    return TextFormat::Fill(TextScript::GetInstance()->GetText(key), {world + 1, stage % kStagesPerLevel + 1});
}

} // namespace

ResultSocialPage::ResultSocialPage(SceneResult& scene, const ResultOutcome& outcome)
    : m_scene(scene), m_outcome(outcome)
{
}

void ResultSocialPage::UpdateStageRankCache(int world, int stage, int score)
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
        // The player's own row rises only on a strictly better score; an equal one leaves the file
        // alone.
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
        // A tie also takes the record. The old holder must be looked up before userId is
        // overwritten, and a record the player already held gives no overtaken friend.
        if (score >= entry.score) {
            passed = entry.userId == self ? nullptr : SocialLayer()->FindFriendBySeq(entry.userId);
            entry.score = score;
            entry.userId = self;
            changed = true;
        }
        // The first row for the stage is taken as its record; later rows are not looked at.
        break;
    }
    if (!topFound) {
        cache.friends.push_back(StageRankEntry{self, stage, score});
        changed = true;
    }
    if (!ownFound) {
        // Rows in the own list that are added here carry -1 as user id, while the friends list
        // needs the real number to tell who holds the record.
        cache.own.push_back(StageRankEntry{-1, stage, score});
        changed = true;
    }
    if (!changed)
        return;
    // passed is null when nobody was overtaken or the holder is not found among the friends;
    // m_overtakenFriend then keeps its earlier value.
    if (!m_outcome.withFriends && passed)
        m_overtakenFriend = passed;
    cache.Write(world);
}

void ResultSocialPage::PollEvents()
{
    if (!m_awaitingEvent)
        return;
    // The timeout is tested before the event code, so an answer arriving after 15 seconds no
    // longer brings the box back.
    if (TimeManager::GetInstance()->GetWallClock() - m_waitStart >= kSocialWaitSeconds) {
        VtDebug_Log("SceneResult : the social network did not answer within %d s; no more thanks are offered",
                    static_cast<int>(kSocialWaitSeconds));
        m_awaitingEvent = false;
        return;
    }
    const int code = SocialLayer()->PopEventCode();
    if (std::find(std::begin(kSocialAnswers), std::end(kSocialAnswers), code) == std::end(kSocialAnswers))
        return;
    m_awaitingEvent = false;
    for (int slot = 0; slot < 2; ++slot) {
        // SendSupportThanks empties the slot of a friend it has thanked, so a messageable friend
        // found here is still waiting for thanks.
        if (IsMessageable(SocialLayer()->GetSelectedFriend(slot))) {
            m_scene.ShowSupportThanks();
            return;
        }
    }
}

void ResultSocialPage::ShowSupportThanks()
{
    PopupManager* popups = PopupManager::GetInstance();
    ResultPopups::Close(&m_thanksPopup);
    m_thanksPopup =
        popups->OpenPopup(kPopupMessageBox, ResultPopups::kFrame, TextScript::GetInstance()->GetText("social_text_19"));
    popups->AddButton(m_thanksPopup, ResultPopups::kOkButton);
    popups->AddButton(m_thanksPopup, ResultPopups::kCloseButton);
}

// One friend is thanked per OK; the box comes back for the next once the network answered.
void ResultSocialPage::SendSupportThanks()
{
    SocialManager* social = SocialLayer();
    for (int slot = 0; slot < 2; ++slot) {
        SocialUser* user = social->GetSelectedFriend(slot);
        if (!IsMessageable(user))
            continue;
        std::string text;
        GameTextLoader().FormatText(text, kThanksTemplate, Nickname(social->GetMyUser()), nullptr);
        social->SendMessage(kThanksMessage, user, text);
        // Emptying the slot marks this friend as thanked. Without it the next OK would message the
        // same friend again and the loop would not end.
        social->SetSelectedFriend(slot, nullptr);
        break;
    }
    // The wait starts only if the other slot still holds a messageable friend; after the last
    // thanks, touches are not held back.
    m_awaitingEvent = IsMessageable(social->GetSelectedFriend(0)) || IsMessageable(social->GetSelectedFriend(1));
    m_waitStart = TimeManager::GetInstance()->GetWallClock();
}

bool ResultSocialPage::UpdatePopups()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (m_thanksPopup != -1) {
        if (popups->IsButtonClicked(m_thanksPopup, ResultPopups::kOkButton)) {
            SendSupportThanks();
            ResultPopups::Close(&m_thanksPopup);
        } else if (popups->IsButtonClicked(m_thanksPopup, ResultPopups::kCloseButton)) {
            ResultPopups::Close(&m_thanksPopup);
        }
    }
    if (m_topRankPopup == -1)
        return false;
    const auto* card = popups->FindPopupAs<PopupStageTopRank>(m_topRankPopup, kPopupStageTopRank);
    // Until the card reports 1 it stays as it is and the screen does not leave. A card that cannot
    // be found counts as no answer.
    if (!card || card->GetResult() != 1)
        return false;
    m_scene.CloseTopRankPopup();
    m_scene.SendOvertakeMessage();
    return true;
}

void ResultSocialPage::ShowTopRankPopup(const SocialUser* overtaken)
{
    m_scene.CloseTopRankPopup();
    PopupManager* popups = PopupManager::GetInstance();
    m_topRankPopup = popups->OpenPopup(kPopupStageTopRank, ResultPopups::kFrame, "");
    // The card gets numbers counted from 1 and without the difficulty: world 0, stage 25 is shown
    // as 1 and 6.
    if (auto* card = popups->FindPopupAs<PopupStageTopRank>(m_topRankPopup, kPopupStageTopRank))
        card->SetText(m_outcome.world + 1, m_outcome.stage % kStagesPerLevel + 1, Nickname(overtaken));
}

void ResultSocialPage::CloseTopRankPopup()
{
    ResultPopups::Close(&m_topRankPopup);
}

void ResultSocialPage::SendOvertakeMessage() const
{
    SocialManager* social = SocialLayer();
    // Does nothing without an overtaken friend or when the network layer refuses this kind of
    // message, so callers need no check of their own.
    if (!m_overtakenFriend || !social->CanSendMessage(m_overtakenFriend, kOvertakeMessage))
        return;
    std::string text;
    GameTextLoader().FormatText(text, kOvertakeTemplate, Nickname(social->GetMyUser()),
                                StageText(m_outcome.world, m_outcome.stage).c_str());
    social->SendMessage(kOvertakeMessage, m_overtakenFriend, text);
}

void ResultSocialPage::ApplyDefenceProgress(int progress, int stars)
{
    // Progress is stored after a lost battle too; the ranking entry below changes only for a
    // cleared one.
    UserDataManager::GetInstance()->SetDefenceProgress(progress);
    if (!m_outcome.cleared)
        return;
    OwnRankingEntry* entry = SocialLayer()->GetOwnRankingEntry();
    ++entry->clearCount;
    // Stars and score are replaced by this battle's values, even if the earlier ones were higher;
    // only clearCount adds up.
    entry->stars = stars;
    entry->score = m_outcome.stageScore;
}
