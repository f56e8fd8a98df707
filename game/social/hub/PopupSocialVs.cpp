// The friend-battle (VS) page: the list request and its reply (with last week's reward),
// the page built by sections, the confirmations of the row actions, the give-up and the
// return of a finished or given-up battle to the friends to challenge.

#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/popups/versus/BattleRewardRecord.h"
#include "game/popups/versus/PopupBattleReward.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/hub/SocialPendingRequest.h"
#include "port/core/CheckedSum.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

constexpr int kBoxParam = 24;
constexpr int kRemindKind = 6;
// Sections in the order they are listed.
constexpr int kSectionOrder[] = {1, 3, 2, 0};
// These values serve both as a row's vsState and as the section it is listed in. State 3 has no
// name here but is used as a plain number below.
constexpr int kChallengeState = 0;
constexpr int kOpenState = 1;
constexpr int kWaitingForFriendState = 2;

SocialManager* SocialLayer()
{
    return SocialManager::GetInstance();
}

// Linear search over the friend list; empty slots are skipped, the first match wins, and nullptr
// means that no current friend has this number.
SocialUser* FindFriendBySeq(int32_t seq)
{
    SocialManager* social = SocialLayer();
    for (int i = 0; i < social->GetFriendCount(); ++i) {
        SocialUser* user = social->GetFriend(i);
        if (user && user->m_nSeq == seq)
            return user;
    }
    return nullptr;
}

// A battle element's values; a missing child keeps the previous element's value.
struct VsBattleFields {
    int32_t seq = 0;
    int32_t result = 0;
    int32_t turn = 0;
    int32_t win = 0;
    int32_t lose = 0;

    void Read(const TiXmlElement& element)
    {
        // Each call writes into the same fields, so after an element with win 3, one without a win
        // child still reads as 3.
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
        // Builds the three child names of a tier: tier 1 reads "reward2play", "reward2type" and
        // the amount from plain "reward2".
        const std::string name = kTierNames[tier];
        record.play[tier] = XmlGetChildInt(&reward, (name + "play").c_str());
        record.type[tier] = XmlGetChildInt(&reward, (name + "type").c_str());
        record.amount[tier] = XmlGetChildInt(&reward, name.c_str());
    }
    record.lastWins = XmlGetChildInt(&reward, "mylastwin");
    record.lastLosses = XmlGetChildInt(&reward, "mylastlose");
    // Derived here, not read from the reply: 4 wins and 3 losses give 7 games.
    record.games = record.lastWins + record.lastLosses;
    return record;
}

} // namespace

// Sends the list request once. The flag is set when the request goes out, not when the reply
// comes, so a second call in between builds the page from the rows held so far and sends nothing.
void PopupSocial::LoadVsPage()
{
    if (m_vsListLoaded) {
        BuildVsPage();
        return;
    }
    m_vsListLoaded = true;
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("weeknum", Player()->GetVsWeekNumber());
    SendRequest(HP_BATTLE_INFORMATION, params);
}

// A failed reply still reaches the page build, so the friends to challenge are listed even without
// battle data. The player's values are stored whichever page is showing; only the build depends on
// the page.
void PopupSocial::OnVsList(SocialPendingRequest& pending)
{
    TiXmlDocument document;
    if (const TiXmlElement* server = ReadReply(pending, &document)) {
        Player()->SetVsGameCount(port::CheckedSum::Int32(XmlGetChildInt(server, "mywin"),
                                                         XmlGetChildInt(server, "mylose"), "wins + losses"));
        int32_t week = 0;
        // The week is stored and saved only when the reply names it. LoadVsPage sends the stored
        // number back with its next request.
        if (XmlReadChildInt(server, "weeknum", &week)) {
            Player()->SetVsWeekNumber(week);
            Player()->Save();
        }
        for (const TiXmlElement* reward = server->FirstChildElement("rewarddata"); reward;
             reward = reward->NextSiblingElement("rewarddata"))
            ApplyVsReward(*reward);
        ReadVsBattles(*server);
    }
    if (m_pageKind == kVersusPage)
        BuildVsPage();
}

// Currencies the element names are applied; the reward popup opens for each element.
void PopupSocial::ApplyVsReward(const TiXmlElement& reward)
{
    UserDataManager* player = Player();
    int32_t value = 0;
    // One variable serves both currencies; each setter runs only when its own child was read, so a
    // currency the element leaves out keeps its amount.
    if (XmlReadChildInt(&reward, "leaf", &value))
        player->SetLeaf(value);
    if (XmlReadChildInt(&reward, "blue", &value))
        player->SetBlue(value);
    int32_t soul = 0;
    int32_t bonus = 0;
    // Soul is set only when both soul and soulbonus are present; one without the other changes
    // nothing.
    if (XmlReadChildInt(&reward, "soul", &soul) && XmlReadChildInt(&reward, "soulbonus", &bonus))
        player->SetSoul(soul, bonus, player->GetPlayerValues()->maxSoul, -1);
    PopupManager* popups = PopupManager::GetInstance();
    const PopupHandle handle = popups->OpenPopup(kPopupBattleReward, kBoxParam, "");
    auto* popup = popups->FindPopupAs<PopupBattleReward>(handle, kPopupBattleReward);
    // Overwritten for each reward element, so after several of them this points at the popup of
    // the last.
    m_vsRewardPopup = popup;
    if (popup)
        popup->SetReward(ReadRewardRecord(reward));
}

// Battles to open first, then the running challenges; the carried values run through both.
void PopupSocial::ReadVsBattles(const TiXmlElement& server)
{
    VsBattleFields fields;
    for (const char* list : {"enddata", "data"}) {
        const bool ended = list[0] == 'e';
        for (const TiXmlElement* element = server.FirstChildElement(list); element;
             element = element->NextSiblingElement(list)) {
            // Read before the friend lookup, so an element of an unknown friend is skipped as a
            // row but still supplies carried values to the next one.
            fields.Read(*element);
            SocialUser* user = FindFriendBySeq(fields.seq);
            if (!user)
                continue;
            user->m_nWin = fields.win;
            user->m_nLose = fields.lose;
            auto* row = new SocialRow();
            row->user = user;
            // An ended battle gets state 1 whatever its turn says; a running one takes the turn as
            // its state. A turn outside 0 to 3 still makes a row, but BuildVsPage has no section
            // for it.
            row->vsState = ended ? kOpenState : fields.turn;
            row->vsWin = fields.win;
            row->vsLose = fields.lose;
            row->vsResult = ended && fields.result != 0;
            // State 1 gets button A only, states 2 and 3 get both, and a state such as 5 gets
            // neither.
            row->buttonA = row->vsState >= 0 && row->vsState <= 3;
            row->buttonB = row->vsState == 2 || row->vsState == 3;
            m_vsRows.push_back(row);
        }
    }
}

// Appends the non-empty sections to the page's rows. The challenge section is the exception: its
// header appears even when no kept row has that state, because the friends added afterwards belong
// under it.
void PopupSocial::BuildVsPage()
{
    // Remembered so that the check at the end looks only at rows added by this call.
    const size_t before = m_rows.size();
    bool challengeHeader = false;
    for (int state : kSectionOrder) {
        const bool any = std::any_of(m_vsRows.begin(), m_vsRows.end(),
                                     [state](const SocialRow* row) { return row->vsState == state; });
        if (any) {
            AppendVsSection(state);
            challengeHeader = challengeHeader || state == kChallengeState;
        }
    }
    // The challenge section comes last in the order, so this header ends the list and the friends
    // appended next fall directly under it.
    if (!challengeHeader) {
        auto* header = new SocialRow();
        header->vsHeader = true;
        header->vsState = kChallengeState;
        m_rows.push_back(header);
    }
    AppendChallengeableFriends();
    SetUpScroller();
    // Headers do not count as content: a page holding just the challenge header opens the
    // "friends_nothing" text.
    const bool listed = std::any_of(m_rows.begin() + static_cast<long>(before), m_rows.end(),
                                    [](const SocialRow* row) { return !row->vsHeader; });
    if (!listed)
        PopupManager::GetInstance()->OpenPopup(kPopupAutoText, kBoxParam,
                                               TextScript::GetInstance()->GetText("friends_nothing"));
}

void PopupSocial::AppendVsSection(int state)
{
    auto* header = new SocialRow();
    header->vsHeader = true;
    header->vsState = state;
    m_rows.push_back(header);
    for (SocialRow* row : m_vsRows) {
        if (row->vsState != state)
            continue;
        // The button is switched off on the kept row itself, not on a copy, so the change outlasts
        // this build of the page.
        if (state == kWaitingForFriendState && !SocialLayer()->CanSendMessage(row->user, kRemindKind))
            row->buttonB = false;
        m_rows.push_back(row);
    }
}

// Real friends without a battle in the kept list; these rows live only on the page.
void PopupSocial::AppendChallengeableFriends()
{
    SocialManager* social = SocialLayer();
    for (int i = 0; i < social->GetFriendCount(); ++i) {
        SocialUser* user = social->GetFriend(i);
        if (!user || user->m_byPlaceholder != 0 || user->m_bRandomUser)
            continue;
        // A row with any state counts, including one ResetVsRow turned back to the challenge
        // state; that row is already listed by its section and would otherwise appear twice.
        const bool battling =
            std::any_of(m_vsRows.begin(), m_vsRows.end(), [user](const SocialRow* row) { return row->user == user; });
        if (battling)
            continue;
        auto* row = new SocialRow();
        row->user = user;
        row->vsState = kChallengeState;
        row->buttonA = !social->IsMessageBlocked(user);
        user->m_nWin = 0;
        user->m_nLose = 0;
        m_rows.push_back(row);
    }
}

// Shared by the four prompts. The handle is both input and output: a box still recorded there is
// closed first, so each handle has one box at a time. Without a touched row the name is filled in
// as empty text.
void PopupSocial::OpenVsConfirmation(int* handle, const char* key)
{
    PopupManager* popups = PopupManager::GetInstance();
    if (*handle != -1)
        popups->ClosePopup(*handle);
    const SocialUser* user = m_vsRow ? m_vsRow->user : nullptr;
    const std::string text =
        TextFormat::Fill(TextScript::GetInstance()->GetText(key), {user ? user->m_szNickname : ""});
    *handle = popups->OpenPopup(kPopupMessageBox, kBoxParam, text.c_str());
    popups->AddButton(*handle, kMessageButton);
    popups->AddButton(*handle, kCloseButton);
}

// A friend who does not play gets a request to play instead of a battle.
void PopupSocial::OpenVsChallengePrompt()
{
    if (m_vsChallengeHandle != -1)
        PopupManager::GetInstance()->ClosePopup(m_vsChallengeHandle);
    // Reset before the branches below, since the request branch stores its box in another handle
    // and the early return opens none.
    m_vsChallengeHandle = -1;
    const SocialUser* user = m_vsRow ? m_vsRow->user : nullptr;
    if (!user)
        return;
    // A number of 0 or less marks a friend without a game account number, who gets the other text
    // and handle.
    if (user->m_nSeq <= 0)
        OpenVsConfirmation(&m_vsRequestHandle, "popmsg_0003");
    else
        OpenVsConfirmation(&m_vsChallengeHandle, "popupsocial_01");
}

void PopupSocial::OpenVsGiveUpPrompt()
{
    if (m_vsRow && m_vsRow->user)
        OpenVsConfirmation(&m_vsGiveUpHandle, "popmsg_0002");
}

void PopupSocial::OpenVsRemindPrompt()
{
    if (m_vsRow && m_vsRow->user)
        OpenVsConfirmation(&m_vsRemindHandle, "popmsg_0001");
}

void PopupSocial::VsGiveUp()
{
    const SocialUser* user = m_vsRow ? m_vsRow->user : nullptr;
    if (!user)
        return;
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("frndseq", user->m_nSeq);
    // The friend goes along with the request because OnVsGiveUp looks for the row by the friend id
    // of the pending request.
    SendRequest(HP_BATTLE_GIVEUP, params, user);
}

// The row of the friend the give-up was sent for, even when another row was touched since.
void PopupSocial::OnVsGiveUp(SocialPendingRequest& pending)
{
    TiXmlDocument document;
    const TiXmlElement* server = ReadReply(pending, &document);
    // A "ret" of 0 or a missing one means the give-up did not happen, the reverse of the defence
    // page's step purchase.
    if (!server || XmlGetChildInt(server, "ret") == 0)
        return;
    const auto given = std::find_if(m_vsRows.begin(), m_vsRows.end(), [&pending](const SocialRow* row) {
        // Only the running states 2 and 3 match, so a finished battle with the same friend stays
        // as it is.
        return row->user && row->user->m_llId == pending.friendId && (row->vsState == 2 || row->vsState == 3);
    });
    if (given != m_vsRows.end())
        ResetVsRow(*given);
}

// Turns a battle row back into a friend to challenge and reloads the page. The row moves to the
// end of the kept list, unless that list already has a challenge row for the same friend.
void PopupSocial::ResetVsRow(SocialRow* row)
{
    if (!row)
        return;
    row->vsState = kChallengeState;
    // Taken out before the search below; with its state already 0, the row would otherwise find
    // itself as the duplicate.
    m_vsRows.erase(std::remove(m_vsRows.begin(), m_vsRows.end(), row), m_vsRows.end());
    const bool listed = std::any_of(m_vsRows.begin(), m_vsRows.end(), [row](const SocialRow* kept) {
        return kept->vsState == kChallengeState && kept->user == row->user;
    });
    // A duplicate that the page's list still points to is not deleted here; one found in neither
    // list is forgotten and freed at once.
    const bool onPage = std::find(m_rows.begin(), m_rows.end(), row) != m_rows.end();
    if (!listed)
        m_vsRows.push_back(row);
    else if (!onPage) {
        ForgetRow(row);
        delete row;
    }
    LoadPage(kVersusPage);
}
