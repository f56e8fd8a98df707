// The support-friend page (the friends by level with the resting ones last, the tutorial's
// placeholders first on its stage) and the friend ranking page.

#include "game/social/hub/SocialFriendsPage.h"

#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/hub/SocialRowPainter.h"

#include <algorithm>

namespace {

constexpr uint64_t kPlaceholderMask = 1023;
// How long the highlight of a newly filled slot lasts.
constexpr double kPickSeconds = 0.45;
constexpr int kSupportTutorial = 12;
// In this step the tutorial accepts only placeholder 1, and in the next one only placeholder 2;
// see IsSupportChangeBlocked.
constexpr int kFirstSlotStep = 7;
constexpr int kSecondSlotStep = 8;
constexpr int kWorldOfTutorial = 0;
constexpr int kStageOfTutorial = 4;
// The press areas, the pictures and the flash all work out a slot's place from this pitch, so slot
// 0 begins at centre.x - 282 and slot 1 at centre.x - 205.
constexpr double kSlotPitch = 77.0;
constexpr double kSlotSide = 53.0;
constexpr int kSlotFlash = 36;

SocialRow* NewRow(SocialUser* user, int rank, bool buttonA, bool buttonB)
{
    auto* row = new SocialRow();
    row->user = user;
    row->rank = rank;
    row->buttonA = buttonA;
    row->buttonB = buttonB;
    return row;
}

// A friend the player cannot gift gets no present button; one the server does not know,
// one who refuses messages, or a player with gifts switched off gets no button at all.
void LimitRankingButtons(SocialRow* row, const SocialUser& user)
{
    // Buttons are only switched off here, never on, so what CanSendMessage refused when the row
    // was made stays refused.
    if (!user.m_bCanReceiveSoul)
        row->buttonA = false;
    if (!user.m_bServerData || SocialManager::GetInstance()->IsMessageBlocked(&user) ||
        !UserDataManager::GetInstance()->IsGiftEnabled())
        row->buttonA = row->buttonB = false;
}

// Moves the rows `matches` accepts to the end (or the front), keeping their order.
template <class Match> void MoveRows(std::vector<SocialRow*>* rows, Match matches, bool toFront)
{
    // stable_partition brings the accepted rows to the front. For a move to the end the test is
    // turned round, so the rows not accepted come first.
    if (toFront)
        std::stable_partition(rows->begin(), rows->end(), matches);
    else
        std::stable_partition(rows->begin(), rows->end(), [&matches](const SocialRow* row) { return !matches(row); });
}

} // namespace

SocialFriendsPage::SocialFriendsPage(PopupSocial& hub) : m_hub(hub) {}

void SocialFriendsPage::BuildSupportRows()
{
    // Takes the friends first and the third list after them, then lets the hub sort. A null entry
    // of the third list still gets a row, so the later steps have to allow for a row without a
    // user.
    SocialManager* social = SocialManager::GetInstance();
    // True until the value reaches 1023, which happens once the ten lowest bits are all set or a
    // higher bit is.
    const bool placeholdersShown = UserDataManager::GetInstance()->GetWorldClearBits(0) < kPlaceholderMask;
    std::vector<SocialUser*> users;
    for (int i = 0; i < social->GetFriendCount(); ++i) {
        SocialUser* user = social->GetFriend(i);
        if (user && (user->m_byPlaceholder == 0 || placeholdersShown))
            users.push_back(user);
    }
    for (int i = 0; i < social->GetThirdListCount(); ++i)
        users.push_back(social->GetThirdListUser(i));
    int rank = 0;
    for (SocialUser* user : users) {
        // Provisional rank in list order; SortSupportRows numbers the rows that have a user
        // afresh.
        SocialRow* row = NewRow(user, ++rank, true, true);
        if (user)
            row->supportUntil = static_cast<int64_t>(UserDataManager::GetInstance()->FindSupportCooldown(user->m_llId));
        m_hub.m_rows.push_back(row);
    }
    m_hub.SortSupportRows();
}

void SocialFriendsPage::BuildRankingRows()
{
    // Rows come from the friends without placeholders, then from the third list, whose rows get no
    // second button, and last from the player. The sort and the hub's follow-up calls run once the
    // list is complete.
    m_hub.m_openingPending = false;
    SocialManager* social = SocialManager::GetInstance();
    std::vector<SocialRow*>& rows = m_hub.m_rows;
    for (int i = 0; i < social->GetFriendCount(); ++i) {
        SocialUser* user = social->GetFriend(i);
        if (!user || user->m_byPlaceholder != 0)
            continue;
        // The present button starts from what SocialManager allows for this friend, and
        // LimitRankingButtons then narrows it.
        SocialRow* row = NewRow(user, 0, social->CanSendMessage(user, kPresentKind), true);
        LimitRankingButtons(row, *user);
        rows.push_back(row);
    }
    for (int i = 0; i < social->GetThirdListCount(); ++i) {
        SocialUser* user = social->GetThirdListUser(i);
        if (!user)
            continue;
        SocialRow* row = NewRow(user, 0, social->CanSendMessage(user, kPresentKind), false);
        LimitRankingButtons(row, *user);
        rows.push_back(row);
    }
    // The own row skips LimitRankingButtons; its first button depends on m_bCanReceiveSoul alone.
    if (SocialUser* me = social->GetMyUser())
        rows.push_back(NewRow(me, 0, me->m_bCanReceiveSoul != 0, false));
    m_hub.SortRows();
    m_hub.ShowAttendanceReward();
    m_hub.RequestLastWeekRank();
    m_hub.RequestCrossPromotion();
}

void SocialFriendsPage::SortSupportRows()
{
    // An insertion sort by falling level, then a numbering, then the moves of whole groups. Each
    // later step relies on the order left by the one before, which is why the moves are stable.
    std::vector<SocialRow*>& rows = m_hub.m_rows;
    std::vector<SocialRow*> ordered;
    for (SocialRow* row : rows) {
        auto place = ordered.end();
        if (row->user) {
            // Goes in before the first row of a lower level, so equal levels keep their order:
            // levels 5, 9, 5, 7 become 9, 7, 5, 5. A row without a user goes to the end of what is
            // there so far.
            place = std::find_if(ordered.begin(), ordered.end(), [row](const SocialRow* other) {
                return other->user && other->user->m_byLevel < row->user->m_byLevel;
            });
        }
        ordered.insert(place, row);
    }
    rows = ordered;
    // Numbered before the resting friends are moved, so the rank tells the place by level and not
    // the place on screen: the highest friend keeps rank 1 even when moved to the end.
    int rank = 0;
    for (SocialRow* row : rows)
        if (row->user)
            row->rank = ++rank;
    const double now = TimeManager::GetInstance()->GetWallClock();
    MoveRows(
        &rows, [now](const SocialRow* row) { return static_cast<double>(row->supportUntil) > now; }, false);
    // Outside the support page of the tutorial's stage the order is final here, and placeholders
    // stand by level like any other friend.
    if (m_hub.m_pageKind != PopupSocial::kSupportPage || m_hub.m_stageWorld != kWorldOfTutorial ||
        m_hub.m_stageNumber != kStageOfTutorial)
        return;
    const auto placeholder = [](const SocialRow* row) { return row->user ? row->user->m_byPlaceholder : 0; };
    // Placeholder 2 is moved first and placeholder 1 afterwards, so 1 ends up on top with 2 behind
    // it. Swapping the two moves would swap the rows.
    MoveRows(
        &rows, [&placeholder](const SocialRow* row) { return placeholder(row) == 2; }, true);
    MoveRows(
        &rows, [&placeholder](const SocialRow* row) { return placeholder(row) == 1; }, true);
}

void SocialFriendsPage::ChooseSupport()
{
    // Works as a toggle on the two slots. With A in slot 0, choosing B fills slot 1, and choosing
    // A again takes A out and moves B up. With both slots held by others, the loop runs out and
    // nothing changes.
    const SocialRow* supportRow = m_hub.m_supportRow;
    SocialUser* user = supportRow ? supportRow->user : nullptr;
    if (!user)
        return;
    const double now = TimeManager::GetInstance()->GetTotalTime();
    SocialManager* social = SocialManager::GetInstance();
    // supportUntil is wall-clock time, so it is compared with that clock. The test comes before
    // the slots are looked at and therefore refuses taking a resting friend out as well as putting
    // one in.
    if (static_cast<double>(supportRow->supportUntil) >= TimeManager::GetInstance()->GetWallClock()) {
        m_hub.m_toastText = "social_text_10";
        SoundManager::GetInstance()->PlaySound(kSoundRefused);
        return;
    }
    // A free slot 0 is filled without a look at slot 1. That relies on slot 1 being empty whenever
    // slot 0 is, which the moving up below and in PressSupportSlot preserves; otherwise one friend
    // could fill both slots.
    for (int slot = 0; slot < 2; ++slot) {
        SocialUser* chosen = social->GetSelectedFriend(slot);
        if (chosen == user) {
            if (IsSupportChangeBlocked(true, *user))
                return;
            social->SetSelectedFriend(slot, nullptr);
            // Slot 1 is copied before it is cleared; the other way round its friend would be lost.
            if (slot == 0) {
                social->SetSelectedFriend(0, social->GetSelectedFriend(1));
                social->SetSelectedFriend(1, nullptr);
            }
            SoundManager::GetInstance()->PlaySound(kSoundClick);
            return;
        }
        if (chosen)
            continue;
        if (IsSupportChangeBlocked(false, *user))
            return;
        social->SetSelectedFriend(slot, user);
        // Stores the end of the highlight, not its start; DrawSupportSlotFlash counts down to it.
        m_supportPickTime[slot] = now + kPickSeconds;
        SoundManager::GetInstance()->PlaySound(kSoundClick);
        // Reached only once a friend has gone into a slot; a choice the tutorial blocks has
        // returned above without completing the step.
        if (TutorialManager::GetInstance()->GetCategory() == kSupportTutorial)
            TutorialManager::GetInstance()->CompleteStep();
        return;
    }
}

// The support tutorial lets the player take no friend out in its two slot steps, and put in
// only the placeholder friend its step asks for.
bool SocialFriendsPage::IsSupportChangeBlocked(bool takingOut, const SocialUser& user) const
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // No limits apply outside this tutorial, and within it none apply in steps other than the two
    // slot steps, where both flags below are false.
    if (tutorial->GetCategory() != kSupportTutorial)
        return false;
    const bool firstStep = tutorial->IsStepActive(kFirstSlotStep);
    const bool secondStep = tutorial->IsStepActive(kSecondSlotStep);
    if (takingOut)
        return firstStep || secondStep;
    return (firstStep && user.m_byPlaceholder != 1) || (secondStep && user.m_byPlaceholder != 2);
}

void SocialFriendsPage::PressSupportSlot(const VtPoint& p)
{
    SocialManager* social = SocialManager::GetInstance();
    const VtPoint centre = m_hub.m_centre;
    for (int slot = 0; slot < 2; ++slot) {
        // Slot 0 spans x from centre.x - 282 to - 229 and slot 1 from - 205 to - 152. A press in
        // the gap of 24 between them matches neither and does nothing.
        const VtRect area = VtRect::Make(centre.x - 282 + kSlotPitch * slot, centre.y - 170, kSlotSide, kSlotSide);
        if (!VtRect::IsPointOnOrInside(area, p))
            continue;
        SoundManager::GetInstance()->PlaySound(kSoundSelect);
        // Slot 1 is cleared in both cases: for slot 1 that is the removal itself, for slot 0 it
        // follows the copy so that the friend moved up does not stand in both slots.
        if (slot == 0) {
            social->SetSelectedFriend(0, social->GetSelectedFriend(1));
        }
        social->SetSelectedFriend(1, nullptr);
        return;
    }
}

void SocialFriendsPage::DrawSupportPage()
{
    const double cx = m_hub.m_centre.x;
    const double cy = m_hub.m_centre.y;
    m_hub.DrawPanel(0, cx, cy);
    m_hub.DrawTitleText(VtRect::Make(cx - 120, cy - 168, 300, 55), 20,
                        TextScript::GetInstance()->GetText("social_text_00"), true);
    DrawSupportSlots();
    // The clip holds for the list and the tutorial's guide, and the pop below ends it. The flash
    // comes after the pop, so it is neither cut off by the list area nor covered by the rows.
    m_hub.PushListClip();
    m_hub.DrawList(false, false);
    DrawSupportGuide();
    Vtgraphic_State_Pop();
    m_hub.DrawSupportSlotFlash();
}

void SocialFriendsPage::DrawSupportSlots()
{
    SocialManager* social = SocialManager::GetInstance();
    for (int slot = 0; slot < 2; ++slot) {
        SocialUser* user = social->GetSelectedFriend(slot);
        if (!user)
            continue;
        const double x = m_hub.m_centre.x - 282 + kSlotPitch * slot;
        const double y = m_hub.m_centre.y - 170;
        if (user->m_pImage)
            user->m_pImage->DrawRegion(x, y, kSlotSide, kSlotSide, 0.0, 0.0, user->m_pImage->GetWidth(),
                                       user->m_pImage->GetHeight());
        else
            m_hub.m_painter->DrawPlaceholder(user, x + 27, y + 27);
    }
}

void SocialFriendsPage::DrawSupportGuide()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (m_hub.m_rows.empty() || tutorial->GetCategory() != kSupportTutorial)
        return;
    // Takes the list offset into account, so the guide moves along with the rows when the list is
    // scrolled.
    const double top = m_hub.m_centre.y - m_hub.ListOffset() - 60;
    int step = -1;
    double y = top;
    if (tutorial->IsStepActive(kFirstSlotStep)) {
        step = kFirstSlotStep;
    } else if (tutorial->IsStepActive(kSecondSlotStep)) {
        step = kSecondSlotStep;
        // The second step points 70 lower; on the tutorial's stage SortSupportRows puts
        // placeholder 2 right behind placeholder 1.
        y += 70;
    }
    if (step < 0)
        return;
    // The push and pop keep the translation from shifting whatever is drawn afterwards.
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(m_hub.m_centre.x + 225, y);
    tutorial->DrawStepIndex(step);
    Vtgraphic_State_Pop();
}

// The highlight of a freshly filled slot runs backwards to its start, then ends.
void SocialFriendsPage::DrawSupportSlotFlash()
{
    const double now = TimeManager::Now();
    for (int slot = 0; slot < 2; ++slot) {
        // 0 means that no highlight is running for the slot.
        if (m_supportPickTime[slot] <= 0)
            continue;
        // The time passed on is what remains: with an end at 10.45, a frame at 10.30 passes 0.15.
        // On reaching the end the panel is drawn one last time and the time is set back to 0.
        m_hub.DrawPanel(kSlotFlash, m_hub.m_centre.x - 282 + kSlotPitch * slot + 27, m_hub.m_centre.y - 170 + 26,
                        m_supportPickTime[slot] - now);
        if (now >= m_supportPickTime[slot])
            m_supportPickTime[slot] = 0;
    }
}

void SocialFriendsPage::DrawRankingPage()
{
    m_hub.DrawPanel(1, m_hub.m_centre.x, m_hub.m_centre.y);
    // Pairs with the pop below; without it the list's clip would stay on for later drawing.
    m_hub.PushListClip();
    m_hub.DrawList(true, false);
    Vtgraphic_State_Pop();
}
