// The friend-battle (VS) page: the tab's notices, the list request and its reply (with last
// week's reward), the page built by sections, the confirmations of the row actions and their
// answers, the give-up, the return of a finished or given-up battle to the friends to
// challenge, and the soul cost a confirmed battle takes before it starts.

#include "game/social/hub/SocialVsPage.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/GameTextLoader.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/events/PopupRecommendGoods.h"
#include "game/popups/versus/BattleRewardRecord.h"
#include "game/popups/versus/PopupBattleResult.h"
#include "game/popups/versus/PopupBattleReward.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/hub/SocialChildPopups.h"
#include "game/social/hub/SocialPendingRequest.h"
#include "port/core/CheckedSum.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstdio>

namespace {

constexpr int kRemindKind = 6;
// Sections in the order they are listed.
constexpr int kSectionOrder[] = {1, 3, 2, 0};
// The values of vsState that need a name here: 0 is a friend to challenge, 1 an ended battle to
// open, 2 a battle waiting for the friend. State 3 is the other running state and is written as a
// number.
constexpr int kChallengeState = 0;
constexpr int kOpenState = 1;
constexpr int kWaitingForFriendState = 2;
constexpr int kRefusalParam = 20;
constexpr int kBattleParam = 10;
// Compared as a whole number, not bit by bit. 30 is bits 1 to 4, so the page opens once the clear
// bits reach 31, with bits 0 to 4 all set, or once any bit from 5 upwards is set.
constexpr uint64_t kOpenMask = 30;
// The same comparison further on: 1022 is bits 1 to 9, so the new mark needs 1023, or a bit from
// 10 upwards.
constexpr uint64_t kNewMarkMask = 1022;
constexpr int kNoticeFlag = 1;
constexpr int kNoticeShown = 1;
constexpr int kFirstDockWorld = 100;
constexpr int kDockWorlds = 4;
constexpr int kRequestKind = 5;
constexpr int kRequestTemplate = 9;
constexpr int kRemindTemplate = 10;
constexpr float kCostRise = -80.0f;
constexpr float kCostSeconds = 1.0f;
constexpr int kCostAnimation = 3;
// The picture and the cost tween start together, and the number waits until the picture is over.
// It therefore first appears part of the way through its rise and fade.
constexpr double kCostPictureSeconds = 0.55;

// A battle element's values; a missing child keeps the previous element's value.
struct VsBattleFields {
    int32_t seq = 0;
    int32_t result = 0;
    int32_t turn = 0;
    int32_t win = 0;
    int32_t lose = 0;

    void Read(const TiXmlElement& element)
    {
        XmlReadChildInt(&element, "seq", &seq);
        XmlReadChildInt(&element, "result", &result);
        XmlReadChildInt(&element, "turn", &turn);
        XmlReadChildInt(&element, "win", &win);
        XmlReadChildInt(&element, "lose", &lose);
    }
};

BattleRewardRecord ReadRewardRecord(const TiXmlElement& reward)
{
    BattleRewardRecord record;
    static const char* const kTierNames[BattleRewardRecord::kTiers] = {"reward1", "reward2", "reward3"};
    for (int tier = 0; tier < BattleRewardRecord::kTiers; ++tier) {
        // Builds the child names for each tier: for the first these are reward1play, reward1type
        // and plain reward1 for the amount.
        const std::string name = kTierNames[tier];
        record.play[tier] = XmlGetChildInt(&reward, (name + "play").c_str());
        record.type[tier] = XmlGetChildInt(&reward, (name + "type").c_str());
        record.amount[tier] = XmlGetChildInt(&reward, name.c_str());
    }
    record.lastWins = XmlGetChildInt(&reward, "mylastwin");
    record.lastLosses = XmlGetChildInt(&reward, "mylastlose");
    record.games = record.lastWins + record.lastLosses;
    return record;
}

uint64_t FirstWorldClearMask()
{
    return Player()->GetWorldClearBits(0);
}

// Gives an empty name while the own user is not known, so the message texts can still be filled
// in.
std::string OwnNickname()
{
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    return me ? me->m_szNickname : "";
}

} // namespace

// Only a reference is kept, so the hub must outlive the page.
SocialVsPage::SocialVsPage(PopupSocial& hub) : m_hub(hub) {}

// The lobby's dock takes the soul cost of the first VS stage it finds.
void SocialVsPage::DockInLobby()
{
    // The sheet is kept for DrawSoulCost, which skips the spending picture when there is none.
    m_dockSheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetStageSelect);
    // Looks for stage 0 of worlds 100 to 103 and stops at the first hit. If none has one,
    // m_soulCost keeps the value it had.
    for (int world = kFirstDockWorld; world < kFirstDockWorld + kDockWorlds; ++world) {
        if (const StageRecord* stage = StageTable::GetInstance()->FindStage(world, 0)) {
            m_soulCost = stage->soulCost;
            return;
        }
    }
}

void SocialVsPage::AddTab()
{
    // The marker is 0 until EnterTab sets it to 1. The mark also needs more cleared stages than
    // the tab itself, so a player between the two limits can enter without ever having seen it.
    if (Player()->GetVsSeenMarker() == 0 && FirstWorldClearMask() > kNewMarkMask)
        m_newMark = true;
}

// Refused before the battles open; the first visit shows the notice, every visit clears the
// new mark.
bool SocialVsPage::EnterTab()
{
    TextScript* texts = TextScript::GetInstance();
    // Returning false tells the caller to stay where it is; nothing has been changed or saved by
    // then.
    if (FirstWorldClearMask() <= kOpenMask) {
        m_hub.ShowMessage(texts->GetText("disablebattle"), kBannerParam, false);
        return false;
    }
    // The flag is only read here, and m_noticeState records that the notice is up so that
    // IsNoticeShown can report it.
    if (!Player()->GetWorldEvents()->GetOnceFlag(kNoticeFlag)) {
        m_noticeState = kNoticeShown;
        m_hub.ShowMessage(texts->GetText("vstabnotice"), kToastParam, true);
    }
    // The marker keeps later visits from saving the player again.
    if (Player()->GetVsSeenMarker() != 1) {
        m_newMark = false;
        Player()->SetVsSeenMarker(1);
        Player()->Save();
    }
    return true;
}

bool SocialVsPage::IsNoticeShown() const
{
    return m_noticeState == kNoticeShown;
}

// Compares addresses in the page's own list. Rows that AppendChallengeableFriends made belong only
// to the shown page and are not found here, which separates the rows that must survive a page
// change from the others.
bool SocialVsPage::Keeps(const SocialRow* row) const
{
    return std::find(m_rows.begin(), m_rows.end(), row) != m_rows.end();
}

void SocialVsPage::DeleteRows()
{
    for (SocialRow* row : m_rows)
        m_hub.DropRow(row);
    // Cleared straight after the rows are dropped, so that no pointer to a dropped row stays
    // behind.
    m_rows.clear();
}

void SocialVsPage::Load()
{
    // The list is asked for once; later calls build the page from the rows already kept.
    if (m_listLoaded) {
        m_hub.BuildVsPage();
        return;
    }
    // Set when the request is sent, not when the reply arrives, so a second Load in between does
    // not send it again. It builds from whatever m_rows holds, and OnList builds the page again
    // afterwards.
    m_listLoaded = true;
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("weeknum", Player()->GetVsWeekNumber());
    m_hub.SendRequest(HP_BATTLE_INFORMATION, params);
}

void SocialVsPage::OnList(SocialPendingRequest& pending)
{
    // The document owns the elements that server points into, so it has to live until the rewards
    // and battles have been read.
    TiXmlDocument document;
    if (const TiXmlElement* server = PopupSocial::ReadReply(pending, &document)) {
        Player()->SetVsGameCount(port::CheckedSum::Int32(XmlGetChildInt(server, "mywin"),
                                                         XmlGetChildInt(server, "mylose"), "wins + losses"));
        int32_t week = 0;
        // The week is stored and saved only when the reply names one; otherwise the old number
        // stays and goes out again with the next request.
        if (XmlReadChildInt(server, "weeknum", &week)) {
            Player()->SetVsWeekNumber(week);
            Player()->Save();
        }
        for (const TiXmlElement* reward = server->FirstChildElement("rewarddata"); reward;
             reward = reward->NextSiblingElement("rewarddata"))
            ApplyReward(*reward);
        ReadBattles(*server);
    }
    // The player may have left the page while the request was running. The rows are kept in any
    // case and a later Load shows them; on the VS page the list is built even after an unreadable
    // reply, so the friends still appear.
    if (m_hub.m_pageKind == PopupSocial::kVersusPage)
        m_hub.BuildVsPage();
}

// Currencies the element names are applied; the reward popup opens for each element.
void SocialVsPage::ApplyReward(const TiXmlElement& reward)
{
    UserDataManager* player = Player();
    int32_t value = 0;
    if (XmlReadChildInt(&reward, "leaf", &value))
        player->SetLeaf(value);
    if (XmlReadChildInt(&reward, "blue", &value))
        player->SetBlue(value);
    int32_t soul = 0;
    int32_t bonus = 0;
    // The soul is applied only when both children are present, since SetSoul takes the two values
    // together. An element with just one of them changes neither.
    if (XmlReadChildInt(&reward, "soul", &soul) && XmlReadChildInt(&reward, "soulbonus", &bonus))
        player->SetSoul(soul, bonus, player->GetPlayerValues()->maxSoul, -1);
    PopupManager* popups = PopupManager::GetInstance();
    const PopupHandle handle = popups->OpenPopup(kPopupBattleReward, kBoxParam, "");
    auto* popup = popups->FindPopupAs<PopupBattleReward>(handle, kPopupBattleReward);
    m_rewardPopup = popup;
    // The record is read only when the popup could be opened; the currencies above have been
    // applied either way.
    if (popup)
        popup->SetReward(ReadRewardRecord(reward));
}

// Battles to open first, then the running challenges; the carried values run through both.
void SocialVsPage::ReadBattles(const TiXmlElement& server)
{
    // Declared outside both loops on purpose. If an enddata element gives win 3 and the next
    // element has no win child, that one also counts 3, even when it is the first data element.
    VsBattleFields fields;
    for (const char* list : {"enddata", "data"}) {
        // The two list names differ in their first letter, which is enough to tell an ended battle
        // from a running one.
        const bool ended = list[0] == 'e';
        for (const TiXmlElement* element = server.FirstChildElement(list); element;
             element = element->NextSiblingElement(list)) {
            // Read before the friend is looked up, so an element of an unknown friend is skipped
            // but its values still carry over to the next.
            fields.Read(*element);
            SocialUser* user = SocialManager::GetInstance()->FindFriendBySeq(fields.seq);
            if (!user)
                continue;
            user->m_nWin = fields.win;
            user->m_nLose = fields.lose;
            auto* row = new SocialRow();
            row->user = user;
            // An ended battle is always state 1, whatever turn says; a running one takes its state
            // straight from turn.
            row->vsState = ended ? kOpenState : fields.turn;
            row->vsWin = fields.win;
            row->vsLose = fields.lose;
            row->vsResult = ended && fields.result != 0;
            // Button A is on for each state the painter can draw, and button B only for the
            // running states 2 and 3, where the row has two actions. A turn outside 0 to 3 leaves
            // both off.
            row->buttonA = row->vsState >= 0 && row->vsState <= 3;
            row->buttonB = row->vsState == 2 || row->vsState == 3;
            m_rows.push_back(row);
        }
    }
}

void SocialVsPage::Build()
{
    std::vector<SocialRow*>& rows = m_hub.m_rows;
    // The page's list may already hold rows, so the count taken here limits the check for an empty
    // page to what this call adds.
    const size_t before = rows.size();
    bool challengeHeader = false;
    // State 0 has to stay last in the order. AppendChallengeableFriends adds its rows at the end
    // of the list, and they belong directly under the challenge header.
    for (int state : kSectionOrder) {
        const bool any =
            std::any_of(m_rows.begin(), m_rows.end(), [state](const SocialRow* row) { return row->vsState == state; });
        if (any) {
            AppendSection(state);
            challengeHeader = challengeHeader || state == kChallengeState;
        }
    }
    // The challenge header is shown even when no kept row has state 0, because the friends without
    // a battle follow it. The flag keeps it from being added twice.
    if (!challengeHeader) {
        auto* header = new SocialRow();
        header->vsHeader = true;
        header->vsState = kChallengeState;
        rows.push_back(header);
    }
    AppendChallengeableFriends();
    m_hub.SetUpScroller();
    // Headers do not count, so a page that holds nothing but the challenge header opens the
    // message that there are no friends.
    const bool listed = std::any_of(rows.begin() + static_cast<long>(before), rows.end(),
                                    [](const SocialRow* row) { return !row->vsHeader; });
    if (!listed)
        PopupManager::GetInstance()->OpenPopup(kPopupAutoText, kBoxParam,
                                               TextScript::GetInstance()->GetText("friends_nothing"));
}

void SocialVsPage::AppendSection(int state)
{
    auto* header = new SocialRow();
    header->vsHeader = true;
    header->vsState = state;
    m_hub.m_rows.push_back(header);
    for (SocialRow* row : m_rows) {
        if (row->vsState != state)
            continue;
        // Switches the reminder off on the kept row itself. Later builds only ever turn it off as
        // well; within this page only ReadBattles turns it on, when it creates the row.
        if (state == kWaitingForFriendState && !SocialManager::GetInstance()->CanSendMessage(row->user, kRemindKind))
            row->buttonB = false;
        m_hub.m_rows.push_back(row);
    }
}

// Real friends without a battle in the kept list; these rows live only on the page.
void SocialVsPage::AppendChallengeableFriends()
{
    SocialManager* social = SocialManager::GetInstance();
    for (int i = 0; i < social->GetFriendCount(); ++i) {
        SocialUser* user = social->GetFriend(i);
        // Leaves out empty slots, placeholder entries and random users, none of whom can be
        // challenged as friends.
        if (!user || user->m_byPlaceholder != 0 || user->m_bRandomUser)
            continue;
        // Any kept row of the friend counts, whatever its state, including a battle that was reset
        // to state 0. Without this test such a friend would be listed twice.
        const bool battling =
            std::any_of(m_rows.begin(), m_rows.end(), [user](const SocialRow* row) { return row->user == user; });
        if (battling)
            continue;
        auto* row = new SocialRow();
        row->user = user;
        row->vsState = kChallengeState;
        row->buttonA = !social->IsMessageBlocked(user);
        // No battle with this friend is in the list, so counts left on the user from an earlier
        // one are wiped.
        user->m_nWin = 0;
        user->m_nLose = 0;
        m_hub.m_rows.push_back(row);
    }
}

void SocialVsPage::OpenConfirmation(int* handle, const char* key)
{
    PopupManager* popups = PopupManager::GetInstance();
    // A handle of -1 means no box is open. Closing the old box first leaves one box per question,
    // and the handle always belongs to the one the Serve methods ask about.
    if (*handle != -1)
        popups->ClosePopup(*handle);
    // The name comes from the touched row; without a user the placeholder in the text is filled
    // with an empty string.
    const SocialUser* user = m_hub.m_vsRow ? m_hub.m_vsRow->user : nullptr;
    const std::string text =
        TextFormat::Fill(TextScript::GetInstance()->GetText(key), {user ? user->m_szNickname : ""});
    *handle = popups->OpenPopup(kPopupMessageBox, kBoxParam, text.c_str());
    popups->AddButton(*handle, PopupWindow::kMessageButton);
    popups->AddButton(*handle, PopupWindow::kCloseButton);
}

// A friend who does not play gets a request to play instead of a battle.
void SocialVsPage::OpenChallengePrompt()
{
    m_hub.CloseVsChallenge();
    const SocialUser* user = m_hub.m_vsRow ? m_hub.m_vsRow->user : nullptr;
    if (!user)
        return;
    // A sequence number of zero or less marks a friend who has none in the game, and the battle is
    // keyed by that number, so only a request to play can be sent.
    if (user->m_nSeq <= 0)
        m_hub.AskBattleInvite();
    else
        OpenConfirmation(&m_challengeHandle, "popupsocial_01");
}

void SocialVsPage::AskBattleInvite()
{
    OpenConfirmation(&m_requestHandle, "popmsg_0003");
}

void SocialVsPage::OpenGiveUpPrompt()
{
    if (m_hub.m_vsRow && m_hub.m_vsRow->user)
        OpenConfirmation(&m_giveUpHandle, "popmsg_0002");
}

void SocialVsPage::OpenRemindPrompt()
{
    if (m_hub.m_vsRow && m_hub.m_vsRow->user)
        OpenConfirmation(&m_remindHandle, "popmsg_0001");
}

void SocialVsPage::GiveUp()
{
    const SocialUser* user = m_hub.m_vsRow ? m_hub.m_vsRow->user : nullptr;
    if (!user)
        return;
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("frndseq", user->m_nSeq);
    // The friend travels with the request so that OnGiveUp can find the row by friendId instead of
    // relying on m_vsRow, which may have changed by the time the reply comes.
    m_hub.SendRequest(HP_BATTLE_GIVEUP, params, user);
}

// The row of the friend the give-up was sent for, even when another row was touched since.
void SocialVsPage::OnGiveUp(SocialPendingRequest& pending)
{
    TiXmlDocument document;
    const TiXmlElement* server = PopupSocial::ReadReply(pending, &document);
    // An unreadable reply or a ret of 0 leaves the battle as it was.
    if (!server || XmlGetChildInt(server, "ret") == 0)
        return;
    // The state test matters because the same friend can also have an ended battle in the list;
    // only the running one was given up.
    const auto given = std::find_if(m_rows.begin(), m_rows.end(), [&pending](const SocialRow* row) {
        return row->user && row->user->m_llId == pending.friendId && (row->vsState == 2 || row->vsState == 3);
    });
    if (given != m_rows.end())
        m_hub.ResetVsRow(*given);
}

void SocialVsPage::ResetRow(SocialRow* row)
{
    if (!row)
        return;
    // The state is changed first, and the row is taken out of the kept list before the search
    // below, or the row would find itself as its own duplicate.
    row->vsState = kChallengeState;
    m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), row), m_rows.end());
    const bool listed = std::any_of(m_rows.begin(), m_rows.end(), [row](const SocialRow* kept) {
        return kept->vsState == kChallengeState && kept->user == row->user;
    });
    const bool onPage = std::find(m_hub.m_rows.begin(), m_hub.m_rows.end(), row) != m_hub.m_rows.end();
    // A friend gets one state 0 row. Say a friend has an ended row and a running one: resetting
    // the ended one keeps it as the challenge row, and resetting the running one later finds it
    // and does not add a second. That spare row is dropped only if the page does not list it,
    // since the page would otherwise hold a dead pointer.
    if (!listed)
        m_rows.push_back(row);
    else if (!onPage)
        m_hub.DropRow(row);
    m_hub.LoadPage(PopupSocial::kVersusPage);
}

void SocialVsPage::StartBattle()
{
    const SocialUser* user = m_hub.m_vsRow ? m_hub.m_vsRow->user : nullptr;
    if (!user)
        return;
    // Stored before the popup opens, so the friend is already known when the popup is created.
    Player()->SetVsFriendSeq(user->m_nSeq);
    const PopupHandle handle = Popups()->OpenPopup(kPopupBattleResult, kBattleParam, "");
    auto* battle = Popups()->FindPopupAs<PopupBattleResult>(handle, kPopupBattleResult);
    m_battlePopup = battle;
    if (battle)
        battle->SetEndCheck(true);
}

void SocialVsPage::ServePopups()
{
    // Once the battle popup has closed, the battle counts as seen and its row returns to the
    // friends to challenge. The row is taken from m_vsRow, so that must still be the row the
    // battle was started from.
    if (m_battlePopup && !SocialChildPopups::IsStillOpen(m_battlePopup)) {
        m_hub.ResetVsRow(m_hub.m_vsRow);
        SocialChildPopups::Close(&m_battlePopup);
    }
    if (m_rewardPopup && !SocialChildPopups::IsStillOpen(m_rewardPopup))
        SocialChildPopups::Close(&m_rewardPopup);
    ServeChallenge();
    ServeRequest();
    ServeRemind();
    ServeGiveUp();
}

// The battle entry checks the soul cost on the next update.
void SocialVsPage::ServeChallenge()
{
    UserDataManager* player = Player();
    // Yes and no are both polled here on each update; while the box is unanswered neither branch
    // runs.
    if (SocialChildPopups::IsOk(m_challengeHandle)) {
        m_hub.CloseVsChallenge();
        const SocialRow* row = m_hub.m_vsRow;
        if (!row || !row->user)
            return;
        // The friend has to be stored and both defence settings switched off before the battle
        // entry goes on, so that it is set up as a friend battle. Cancelling puts the friend back
        // to -1.
        player->SetVsFriendSeq(row->user->m_nSeq);
        m_entryPending = true;
        player->SetDefenceMode(false);
        player->SetDefenceStage(false);
    } else if (SocialChildPopups::IsCancel(m_challengeHandle)) {
        m_hub.CloseVsChallenge();
        player->SetVsFriendSeq(-1);
    }
}

void SocialVsPage::ServeRequest()
{
    if (SocialChildPopups::IsOk(m_requestHandle)) {
        m_hub.CloseVsRequest();
        SocialManager* social = SocialManager::GetInstance();
        const SocialUser* user = m_hub.m_vsRow ? m_hub.m_vsRow->user : nullptr;
        if (!user)
            return;
        if (social->CanSendMessage(user, kRequestKind)) {
            std::string text;
            GameTextLoader().FormatText(text, kRequestTemplate, OwnNickname().c_str(), nullptr);
            social->SendMessage(kRequestKind, user, text);
        } else {
            // A request that may not be sent is answered with a message. ServeRemind, in contrast,
            // sends nothing and stays silent.
            Popups()->OpenPopup(kPopupAutoText, kRefusalParam, TextScript::GetInstance()->GetText("social_text_27"));
        }
    } else if (SocialChildPopups::IsCancel(m_requestHandle)) {
        m_hub.CloseVsRequest();
    }
}

void SocialVsPage::ServeRemind()
{
    if (SocialChildPopups::IsOk(m_remindHandle)) {
        m_hub.CloseVsRemind();
        SocialRow* row = m_hub.m_vsRow;
        const SocialUser* user = row ? row->user : nullptr;
        if (!user)
            return;
        // The reminder button goes off as soon as the player agrees, whether or not the message
        // may still be sent, so the row cannot be used to ask twice.
        row->buttonB = false;
        SocialManager* social = SocialManager::GetInstance();
        if (social->CanSendMessage(user, kRemindKind)) {
            std::string text;
            GameTextLoader().FormatText(text, kRemindTemplate, OwnNickname().c_str(), user->m_szNickname);
            social->SendMessage(kRemindKind, user, text);
        }
    } else if (SocialChildPopups::IsCancel(m_remindHandle)) {
        m_hub.CloseVsRemind();
    }
}

void SocialVsPage::ServeGiveUp()
{
    if (SocialChildPopups::IsOk(m_giveUpHandle)) {
        m_hub.CloseVsGiveUp();
        m_hub.VsGiveUp();
    } else if (SocialChildPopups::IsCancel(m_giveUpHandle)) {
        m_hub.CloseVsGiveUp();
    }
}

void SocialVsPage::CloseChallenge()
{
    SocialChildPopups::Close(&m_challengeHandle);
}

void SocialVsPage::CloseRequest()
{
    SocialChildPopups::Close(&m_requestHandle);
}

void SocialVsPage::CloseRemind()
{
    SocialChildPopups::Close(&m_remindHandle);
}

void SocialVsPage::CloseGiveUp()
{
    SocialChildPopups::Close(&m_giveUpHandle);
}

bool SocialVsPage::IsBattleStarting() const
{
    // Covers both phases: the confirmed battle waiting for its payment, and the paid one, whose
    // start time is no longer 0.
    return m_entryPending || m_battleStartTime != 0.0;
}

// A paid battle is asked of the owner once the cost has faded out.
void SocialVsPage::UpdateBattleEntry()
{
    m_costTween.Update();
    // Three things must hold: the battle is paid, the hub has no other request waiting that this
    // one would overwrite, and the cost has finished fading. If another request is pending, the
    // battle simply waits for a later update.
    if (m_battleStartTime != 0.0 && m_hub.m_requestCode == PopupSocial::kRequestNone && !m_costTween.IsActive())
        m_hub.m_requestCode = PopupSocial::kRequestVersusBattle;
    if (m_entryPending) {
        // Cleared before paying, so that a payment refused for lack of soul is not tried again on
        // every update.
        m_entryPending = false;
        PayBattleEntry();
    }
}

// The bonus soul pays first; without enough soul the player is offered some.
void SocialVsPage::PayBattleEntry()
{
    PlayerValues* values = Player()->GetPlayerValues();
    const int32_t cost = m_soulCost;
    int32_t soul = values->soul;
    int32_t bonus = values->bonusSoul;
    // Added in 64 bits so that two large balances cannot overflow. Having exactly the cost is
    // enough.
    if (int64_t{soul} + bonus < cost) {
        const PopupHandle handle = Popups()->OpenPopup(kPopupRecommendGoods, PopupRecommendGoods::kParam, "");
        auto* offer = Popups()->FindPopupAs<PopupRecommendGoods>(handle, kPopupRecommendGoods);
        // If the offer cannot be opened or set up, the ordinary shop prompt takes its place.
        // Either way the method ends with nothing paid and no battle started.
        if (!offer || !offer->SetupOffer(PopupRecommendGoods::kSoulKind))
            m_hub.ShowShopPrompt(Text("not_enough_soul"));
        return;
    }
    // With a cost of 5 and 10 soul: no bonus leaves 5 soul; a bonus of 3 is used up and the soul
    // pays the other 2, leaving 8; a bonus of 8 pays everything, leaving 3 bonus and the soul
    // untouched.
    if (bonus < 1) {
        soul -= cost;
    } else if (bonus < cost) {
        soul -= cost - bonus;
        bonus = 0;
    } else {
        bonus -= cost;
    }
    // The check above already guarantees enough soul, so the floor mainly turns a negative bonus,
    // which the first branch leaves alone, into zero.
    values->soul = std::max(soul, 0);
    values->bonusSoul = std::max(bonus, 0);
    // Setting the start time is what marks the battle as paid: IsBattleStarting, UpdateBattleEntry
    // and DrawSoulCost all test it against 0.
    m_battleStartTime = TimeManager::GetInstance()->GetTotalTime();
    m_costTween.Start(1.0f, 0.0f, 0.0f, kCostRise, kCostSeconds, Tween::kLinear);
    SoundManager::GetInstance()->PlaySound(kSoundBattleStart);
}

void SocialVsPage::Draw()
{
    m_hub.DrawPanel(1, m_hub.m_centre.x, m_hub.m_centre.y);
    // Leaves a clip on the graphics state stack, which the pop at the end takes off again. The two
    // must stay paired, or what is drawn later is clipped to the list.
    m_hub.PushListClip();
    m_hub.DrawList(true, true);
    Vtgraphic_State_Pop();
}

// The lobby's spending picture first, then the cost rising and fading with its tween.
void SocialVsPage::DrawSoulCost()
{
    if (m_battleStartTime == 0.0)
        return;
    const double x = VtDevice_GetScreenRect().width + 5;
    const double elapsed = TimeManager::Now() - m_battleStartTime;
    if (elapsed < kCostPictureSeconds) {
        if (m_dockSheet)
            m_dockSheet->DrawAnimation(kCostAnimation, elapsed, 0.0, x, 25, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                                       SpriteDataManager::kFlipNone);
        // Returns even without a sheet, so the number keeps its timing when the picture is
        // missing.
        return;
    }
    char cost[16];
    // Sixteen bytes hold the sign and any 32-bit cost.
    std::snprintf(cost, sizeof cost, "-%d", static_cast<int>(m_soulCost));
    // The tween's x carries the alpha, from 1 to 0, and its y the rise. The state is saved around
    // the drawing so that the fading alpha does not reach whatever is drawn next.
    Vtgraphic_State_Push();
    Vtgraphic_Alpha_Set(m_costTween.GetX());
    NumberFont::GetInstance()->DrawString(6, NumberFont::kAlignCentre, static_cast<float>(x),
                                          static_cast<float>(25 + m_costTween.GetY()), cost, NumberFont::kMiddle);
    Vtgraphic_State_Pop();
}
