// The order of the hub's lists: the support friends by level with the resting ones last,
// the friend and defence rankings by score under a countdown header, the defence ranking
// rebuilt from the manager's cache, and the daily attendance reward the rankings show once.

#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/PopupAttendance.h"
#include "game/social/hub/PopupSocial.h"

#include <algorithm>

#include <memory>

namespace {

// Puts the hub's rows into their display order and numbers them. The rankings are sorted by score
// and then get a header row without a user, while the support list is sorted by level and then
// regrouped by cooldown and tutorial needs. Stable algorithms are used for the sorting and the
// moving, so later steps keep the order made by earlier ones. The picked row, selectedRankRow,
// decides ties and must be set before a ranking is sorted.
constexpr int kHeaderRank = -2;
constexpr int kAttendanceParam = 24;
constexpr int kWorldOfTutorial = 0;
constexpr int kStageOfTutorial = 4;

enum AttendanceRewardType { kLeafReward = 0, kBlueReward = 1, kSoulReward = 2 };

// Higher scores first; among equals the player's own picked row leads. A row never goes
// before itself.
template <class Score> bool ScoreGoesFirst(const SocialRow* a, const SocialRow* b, Score score)
{
    // std::stable_sort needs a strict ordering, in which no element precedes itself. Without this
    // line the picked row would do so through the tie rule below.
    if (a == b)
        return false;
    if (score(a) != score(b))
        return score(a) > score(b);
    // With scores 50, 50 and 40, where the second 50 is the picked row, that row comes first.
    // Other ties answer false both ways and keep their order.
    return a == selectedRankRow;
}

bool CompareByInfinityScore(const SocialRow* a, const SocialRow* b)
{
    // A row without a user counts as a score of 0.
    return ScoreGoesFirst(a, b, [](const SocialRow* row) { return row->user ? row->user->m_nInfinityScore : 0; });
}

bool CompareByDefenceScore(const SocialRow* a, const SocialRow* b)
{
    return ScoreGoesFirst(a, b, [](const SocialRow* row) { return row->defenceScore; });
}

// Moves the rows `matches` accepts to the end (or the front), keeping their order.
template <class Match> void MoveRows(std::vector<SocialRow*>* rows, Match matches, bool toFront)
{
    // std::stable_partition gathers the accepted rows in front, so moving them to the end means
    // partitioning by the opposite test.
    if (toFront)
        std::stable_partition(rows->begin(), rows->end(), matches);
    else
        std::stable_partition(rows->begin(), rows->end(), [&matches](const SocialRow* row) { return !matches(row); });
}

} // namespace

// Expects rows without a header, since each call with two or more rows inserts one; sorting the
// same list again would add a second.
void PopupSocial::SortRows()
{
    if (m_pageKind == kRankingPage) {
        std::stable_sort(m_rows.begin(), m_rows.end(), CompareByInfinityScore);
        int rank = 0;
        // Numbered from 1 before the header goes in, so the header uses up no rank. The defence
        // rows get no numbers here.
        for (SocialRow* row : m_rows)
            row->rank = ++rank;
    } else if (m_pageKind == kDefencePage) {
        std::stable_sort(m_rows.begin(), m_rows.end(), CompareByDefenceScore);
    } else {
        return;
    }
    // An empty list or a single row gets no header.
    if (m_rows.size() < 2)
        return;
    auto* header = new SocialRow();
    header->rank = kHeaderRank;
    m_rows.insert(m_rows.begin(), header);
}

void PopupSocial::SortSupportRows()
{
    std::vector<SocialRow*> ordered;
    // An insertion sort: each row goes before the first one of a lower level. Levels 3, 7, 7, 5
    // become 7, 7, 5, 3, with the two sevens in their original order. A row without a user is
    // appended at the end.
    for (SocialRow* row : m_rows) {
        auto place = ordered.end();
        if (row->user) {
            place = std::find_if(ordered.begin(), ordered.end(), [row](const SocialRow* other) {
                return other->user && other->user->m_byLevel < row->user->m_byLevel;
            });
        }
        ordered.insert(place, row);
    }
    m_rows = ordered;
    // The ranks are given before the resting friends move, so a friend keeps the rank of their
    // level even at the bottom of the list. Rows without a user use up no number.
    int rank = 0;
    for (SocialRow* row : m_rows)
        if (row->user)
            row->rank = ++rank;
    const double now = TimeManager::GetInstance()->GetWallClock();
    // A friend is resting while supportUntil lies after the present time; at exactly that time
    // they are available again.
    MoveRows(
        &m_rows, [now](const SocialRow* row) { return static_cast<double>(row->supportUntil) > now; }, false);
    // The placeholder friends are brought forward only on the support page, and only for this one
    // stage.
    if (m_pageKind != kSupportPage || m_stageWorld != kWorldOfTutorial || m_stageNumber != kStageOfTutorial)
        return;
    const auto placeholder = [](const SocialRow* row) { return row->user ? row->user->m_byPlaceholder : 0; };
    // Kind 2 moves to the front first and kind 1 then goes before it, so the list ends up as 1, 2
    // and the rest. Swapping the two calls would reverse the groups. Resting placeholders are
    // brought forward too.
    MoveRows(
        &m_rows, [&placeholder](const SocialRow* row) { return placeholder(row) == 2; }, true);
    MoveRows(
        &m_rows, [&placeholder](const SocialRow* row) { return placeholder(row) == 1; }, true);
}

void PopupSocial::RestoreDefenceRows()
{
    SocialManager* social = SocialManager::GetInstance();
    const SocialUser* me = social->GetMyUser();
    for (const std::unique_ptr<SocialRow>& cached : social->GetRecords()) {
        // The hub gets rows of its own, so sorting them and adding a header leaves the manager's
        // cache untouched. Only the user pointer is shared with it. The rows are appended, so the
        // list should be empty beforehand.
        auto* row = new SocialRow();
        row->user = cached->user;
        row->buttonA = cached->buttonA;
        row->buttonB = cached->buttonB;
        row->defenceGrade = cached->defenceGrade;
        row->defenceLevel = cached->defenceLevel;
        row->defenceScore = cached->defenceScore;
        row->attackBonus = cached->attackBonus;
        row->magicBonus = cached->magicBonus;
        row->clearCount = cached->clearCount;
        row->crownIcon = cached->crownIcon;
        m_rows.push_back(row);
        // Has to be known before SortRows below, which lets this row lead among equal scores.
        if (me && row->user == me)
            selectedRankRow = row;
    }
    SortRows();
    m_stepBuy = social->GetStepBuyEntries();
}

// Today's row is read only when the day lies within the rows; the card gets every row.
void PopupSocial::ShowAttendanceReward()
{
    UserDataManager* player = UserDataManager::GetInstance();
    const AttendanceRecord* attendance = player->GetAttendance();
    const int day = attendance->attendanceCount;
    const int rows = static_cast<int>(attendance->rewards.size());
    // Nothing is shown while an attendance popup is already recorded, or when the rewards or the
    // day count are missing.
    if (m_attendancePopup || rows == 0 || day == 0)
        return;
    int gained[3] = {};
    // Days count from 1, so day 3 reads rewards[2]. A day beyond the list leaves all three gains
    // at zero for the log, but the card still opens.
    if (day <= rows) {
        const AttendanceRecord::Reward& today = attendance->rewards[static_cast<size_t>(day - 1)];
        // The type is the index into the three gains, so greater types are left out of the log.
        if (today.rewardType <= kSoulReward)
            gained[today.rewardType] = today.reward;
    }
    GameLogManager::GetInstance()->LogAttendanceReward(gained[kBlueReward], gained[kLeafReward], gained[kSoulReward],
                                                       day);
    PopupManager* popups = PopupManager::GetInstance();
    const PopupHandle handle = popups->OpenPopup(kPopupAttendance, kAttendanceParam, "");
    m_attendancePopup = popups->FindPopup(handle);
    if (auto* card = popups->FindPopupAs<PopupAttendance>(handle, kPopupAttendance)) {
        card->SetDay(day);
        for (const AttendanceRecord::Reward& reward : attendance->rewards)
            card->SetReward(reward.rewardDay, reward.reward, reward.rewardType);
    }
    // Comes last because the loop above still reads the record, and it keeps the reward from being
    // shown again on the next page load.
    player->ClearAttendance();
}
