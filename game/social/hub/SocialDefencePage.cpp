// The defence page: the ranking request (or the manager's cached ranking), its reply with the
// player's defence state, the step purchases, the friends' rows and the grade messages; the
// weekly reward notices; the step purchase; the page's buttons and its drawing.

#include "game/social/hub/SocialDefencePage.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/DefenceModeState.h"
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
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/account/PopupAccountNew.h"
#include "game/popups/defence/DefenceRankInfo.h"
#include "game/popups/defence/PopupDefenceLevelSkip.h"
#include "game/popups/defence/PopupDefenceModeInfo.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/hub/SocialChildPopups.h"
#include "game/social/hub/SocialPendingRequest.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kPresentKind = 1;
constexpr int kAccountParam = 20;
// Marks a figure the reply did not give, and also "no ranking seen yet" in the two remembered
// values below.
constexpr int32_t kNone = -1;
// Given to friends the ranking does not list, and used as the previous grade when the reply has
// none.
constexpr int32_t kUnrankedGrade = 100;
constexpr int32_t kPreviousRankNone = 1000000;
// Used with a greater-than comparison, not as a bit mask: a value of 4083 passes and 4082 does
// not.
constexpr uint64_t kFinishedWeekMask = 4082;
// Also compared as a plain number: 15 opens the page, 14 does not.
constexpr uint64_t kOpenMask = 14;
// Also assumed when the account popup cannot be found, so that a missing popup triggers nothing.
constexpr int kAccountUndecided = 4;
constexpr int kAccountReset = 0;
constexpr int kPageFrame = 99;
constexpr int kRewardButton = 101;
constexpr int kEnterButton = 103;
constexpr int kEnterPicture = 112;
constexpr int kEnterLock = 107;
constexpr int kLevelPlate = 108;
constexpr int kLevelLock = 109;
constexpr int kLevelBadge = 117;
constexpr int kStepBuyButton = 122;

// The grade and the defence level of the last ranking of this run; -1 before the first.
int32_t lastDefenceGrade = kNone;
// Held outside the page object, so both values outlive it until ForgetLastRanking clears them.
int32_t lastDefenceLevel = kNone;

// Lets the caller choose the value for a missing child, which is how an absent figure is told from
// a real 0.
int32_t ChildInt(const TiXmlElement* element, const char* name, int32_t missing)
{
    int32_t value = missing;
    XmlReadChildInt(element, name, &value);
    return value;
}

// Read as 64 bits, the low 32 kept.
int32_t ChildLowWord(const TiXmlElement* element, const char* name)
{
    int64_t value = 0;
    XmlReadChildInt64(element, name, &value);
    // Going through the unsigned type drops the upper half: 4294967297 becomes 1, and 4294967295
    // becomes -1.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// Tests presence, not value: a child holding 0 counts as present.
bool AllPresent(const TiXmlElement* element, std::initializer_list<const char*> names)
{
    return std::all_of(names.begin(), names.end(),
                       [element](const char* name) { return XmlFindChildText(element, name) != nullptr; });
}

// A ranking reply's defence values of one player: the own "my..." ones or a friend's.
struct DefenceFigures {
    int32_t grade = kNone;
    int32_t level = kNone;
    int32_t score = kNone;
    int32_t attackBonus = 0;
    int32_t magicBonus = 0;
    int32_t clearCount = 0;
    int32_t crownIcon = 0;

    // The prefix picks the player: "my" reads "mygrade" and "mygamelv", an empty prefix reads
    // "grade" and "gamelv". A missing grade, level or score becomes -1, while missing bonuses,
    // clear count and crown become 0.
    static DefenceFigures Read(const TiXmlElement& element, const std::string& prefix)
    {
        DefenceFigures figures;
        figures.grade = ChildInt(&element, (prefix + "grade").c_str(), kNone);
        figures.level = ChildInt(&element, (prefix + "gamelv").c_str(), kNone);
        figures.score = ChildInt(&element, (prefix + "score").c_str(), kNone);
        figures.attackBonus = ChildLowWord(&element, (prefix + "attackbonus").c_str());
        figures.magicBonus = ChildLowWord(&element, (prefix + "magicbonus").c_str());
        figures.clearCount = ChildLowWord(&element, (prefix + "clearcount").c_str());
        figures.crownIcon = ChildInt(&element, (prefix + "crownicon").c_str(), 0);
        return figures;
    }

    // The three figures a ranking row cannot do without. Callers test this before Read, so that -1
    // does not end up in a row as a grade or level.
    static bool HasStanding(const TiXmlElement& element, const std::string& prefix)
    {
        // The joined names are temporaries that live until the end of this full expression, which
        // covers the call; storing the pointers for later use would leave them dangling.
        return AllPresent(&element,
                          {(prefix + "grade").c_str(), (prefix + "gamelv").c_str(), (prefix + "score").c_str()});
    }

    // Copies everything but the crown icon. Code that creates a row sets the icon itself, and a
    // step purchase thus leaves the existing one alone.
    void ApplyTo(SocialRow* row) const
    {
        row->defenceGrade = grade;
        row->defenceLevel = level;
        row->defenceScore = score;
        row->attackBonus = attackBonus;
        row->magicBonus = magicBonus;
        // Narrowed to 8 bits, so a count of 300 would be kept as 44.
        row->clearCount = static_cast<uint8_t>(clearCount);
    }
};

// Leaf and blue only when the reply names leaf, blue and soul together.
void ApplyCurrencies(const TiXmlElement& server)
{
    // Soul takes part in the test only; its value is not stored here.
    if (!AllPresent(&server, {"leaf", "blue", "soul"}))
        return;
    Player()->SetLeaf(XmlGetChildInt(&server, "leaf"));
    Player()->SetBlue(XmlGetChildInt(&server, "blue"));
}

// The defence stage the reply names, running out "time" seconds from now (0 when missing).
void ApplyDefenceStage(const TiXmlElement& server)
{
    // An incomplete stage changes nothing: after a ranking reply the state stays cleared, after a
    // step purchase the earlier stage stays.
    if (!AllPresent(&server, {"needsoul", "mapworld", "mapstage"}))
        return;
    DefenceModeState* state = Player()->GetDefenceModeState();
    state->soulCost = XmlGetChildInt(&server, "needsoul");
    state->world = XmlGetChildInt(&server, "mapworld");
    state->stage = XmlGetChildInt(&server, "mapstage");
    // Stored as a point in time, not a duration: at clock 1000 a "time" of 600 gives 1600.
    state->deadline =
        TimeManager::GetInstance()->GetWallClock() + static_cast<double>(XmlGetChildInt64(&server, "time"));
}

// Called before a ranking reply is read, so a reply without a stage does not leave the old one
// showing.
void ClearDefenceStage()
{
    DefenceModeState* state = Player()->GetDefenceModeState();
    state->soulCost = 0;
    state->world = 0;
    state->stage = 0;
    state->deadline = 0.0;
}

// The page-1 button rule, with the blocked test only for users the network holds.
void SetFriendButtons(SocialRow* row, const SocialUser& user)
{
    // Both buttons start from their own condition and are then only switched off, never on again.
    SocialManager* social = SocialManager::GetInstance();
    row->buttonA = social->CanSendMessage(&user, kPresentKind);
    row->buttonB = user.m_byPlaceholder == 0;
    // Affects button A alone; button B stays available for a friend who cannot receive soul.
    if (!user.m_bCanReceiveSoul)
        row->buttonA = false;
    const bool blocked = user.m_pNetworkUser && social->IsMessageBlocked(&user);
    // Each of these three reasons is enough to take away both buttons, whatever was worked out
    // above.
    if (!user.m_bServerData || blocked || !Player()->IsGiftEnabled())
        row->buttonA = row->buttonB = false;
}

DefenceRankInfo::Row ReadRewardRow(const TiXmlElement& element)
{
    DefenceRankInfo::Row row;
    row.grade = XmlGetChildInt(&element, "grade");
    row.pet = XmlGetChildInt(&element, "pet");
    row.petLevel = XmlGetChildInt(&element, "petlevel");
    row.leaf = XmlGetChildInt(&element, "leaf");
    row.blue = XmlGetChildInt(&element, "blue");
    row.soul = XmlGetChildInt(&element, "soul");
    // strncpy adds no terminator when the name fills the whole length, so the row's buffer needs a
    // zero byte after it.
    std::strncpy(row.nickname, XmlGetChildText(&element, "nickname"), DefenceRankInfo::kLongestNickname);
    return row;
}

DefenceRankInfo ReadRewardInfo(const TiXmlElement& server, bool finishedWeek)
{
    DefenceRankInfo info;
    info.lastWeek = finishedWeek;
    // The player's own part is taken as a whole or not at all; without these three children the
    // record keeps its defaults.
    if (AllPresent(&server, {"isplayer", "myrank", "mygrade"})) {
        info.participants = XmlGetChildInt(&server, "isplayer");
        info.rank = XmlGetChildInt(&server, "myrank");
        info.grade = XmlGetChildInt(&server, "mygrade");
        info.previousRank = ChildInt(&server, "myprevrank", kPreviousRankNone);
        info.previousGrade = ChildInt(&server, "myprevgrade", kUnrankedGrade);
        // The reply carries a text key, not the text; an empty key leaves the notice as it was.
        const char* key = XmlGetChildText(&server, "msg");
        if (key[0] != '\0')
            std::strncpy(info.notice, Text(key), DefenceRankInfo::kLongestNotice);
    }
    int index = 0;
    // The index moves on for incomplete elements too. If the second of three lacks a child, the
    // third still lands in rows[2] and rows[1] keeps its defaults. Elements beyond kRows are
    // ignored.
    for (const TiXmlElement* element = server.FirstChildElement("data"); element && index < DefenceRankInfo::kRows;
         element = element->NextSiblingElement("data"), ++index) {
        if (AllPresent(element, {"grade", "pet", "petlevel", "leaf", "blue", "soul"}))
            info.rows[index] = ReadRewardRow(*element);
    }
    return info;
}

} // namespace

// Keeps a reference, so the hub has to outlive this page.
SocialDefencePage::SocialDefencePage(PopupSocial& hub) : m_hub(hub) {}

bool SocialDefencePage::IsUnlocked()
{
    return Player()->GetWorldClearBits(0) > kOpenMask;
}

// Frames 101 and 103 centred at fixed points, 122 and 108 at their own offsets from the
// centre; 108 then moves left past frame 117 and down.
void SocialDefencePage::Layout()
{
    // The rectangles are relative to the hub's centre at the time of the call, and both Press and
    // Draw use them, so a moved centre needs a new layout.
    const VtPoint centre = m_hub.m_centre;
    const auto centredAt = [](const VtRect& frame, double x, double y) {
        // Turns a centre point into a top left corner: a frame 100 wide centred at x 200 starts at
        // 150.
        return VtRect::Make(x - frame.width / 2, y - frame.height / 2, frame.width, frame.height);
    };
    const auto atOffset = [centre](const VtRect& frame) {
        return VtRect::Make(centre.x + frame.x, centre.y + frame.y, frame.width, frame.height);
    };
    m_rects[kRewardRect] = centredAt(m_hub.PanelFrame(kRewardButton), centre.x + 79, centre.y - 136);
    m_rects[kEnterRect] = centredAt(m_hub.PanelFrame(kEnterButton), centre.x + 210, centre.y - 137);
    m_rects[kStepBuyRect] = atOffset(m_hub.PanelFrame(kStepBuyButton));
    m_rects[kLevelRect] = atOffset(m_hub.PanelFrame(kLevelPlate));
    // Adjusts the rectangle set on the line before, so the order matters. A badge 30 wide shifts
    // the plate's touch area 35 to the left.
    m_rects[kLevelRect].x -= m_hub.PanelFrame(kLevelBadge).width + 5;
    m_rects[kLevelRect].y += 14;
}

// The cache decides: as long as the manager holds any ranking record, the rows are rebuilt from it
// and no request goes out.
void SocialDefencePage::RequestRanking()
{
    if (SocialManager::GetInstance()->GetRecordCount() > 0)
        m_hub.RestoreDefenceRows();
    else
        m_hub.SendRequest(HP_DM_RANKLIST, RequestParams::ForPlayer());
}

// The rows go to the page only while it shows the defence ranking; the manager's cache
// always gets them, so a reply that ends the friend chain on another page leaves that page.
void SocialDefencePage::OnRanking(SocialPendingRequest& pending)
{
    // Taken once at the start, so the clearing here and the sorting and layout at the end follow
    // the same answer.
    const bool shown = m_hub.m_pageKind == PopupSocial::kDefencePage;
    if (shown)
        m_hub.ClearRows();
    // The old cache goes even when the reply turns out to be unreadable; the friends are then
    // added again with unranked figures.
    SocialManager::GetInstance()->ClearRecords();
    ClearDefenceStage();
    // Starts as the whole friend list. AddFriendRows removes each friend it finds in the reply,
    // and what remains is the unlisted ones.
    std::vector<SocialUser*> candidates;
    for (int i = 0; i < SocialManager::GetInstance()->GetFriendCount(); ++i)
        candidates.push_back(SocialManager::GetInstance()->GetFriend(i));
    int32_t grade = kNone;
    TiXmlDocument document;
    const TiXmlElement* server = PopupSocial::ReadReply(pending, &document);
    if (server) {
        ReadStepPurchases(*server);
        ApplyCurrencies(*server);
        ApplyDefenceStage(*server);
        // Without a full standing the grade stays -1, which makes ShowGradeChange at the end do
        // nothing.
        if (DefenceFigures::HasStanding(*server, "my")) {
            grade = XmlGetChildInt(server, "mygrade");
            AddOwnRow(*server);
        }
        // A refresh notice ends the handling here: its text is shown, and no friend rows, sorting
        // or grade message follow.
        const char* refresh = XmlGetChildText(server, "rankrefreshmsg");
        if (refresh[0] != '\0') {
            m_hub.ShowMessage(Text(refresh), kBoxParam, false);
            return;
        }
    }
    AddFriendRows(server, &candidates);
    if (shown) {
        // Sorted before the layout, because the layout scrolls to the place of the player's own
        // row.
        m_hub.SortRows();
        LayoutRanking();
    }
    ShowGradeChange(grade);
}

// Page 5 from the manager's cached ranking and step purchases, with no request.
void SocialDefencePage::RestoreRows()
{
    SocialManager* social = SocialManager::GetInstance();
    const SocialUser* me = social->GetMyUser();
    for (const std::unique_ptr<SocialRow>& cached : social->GetRecords()) {
        // The page gets its own copies, since the cached rows are owned by the manager's unique
        // pointers and must not be freed along with the page's list.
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
        m_hub.m_rows.push_back(row);
        // The drawing of the level plate depends on this pointer, so it has to refer to the page's
        // copy and not to the cached row.
        if (me && row->user == me)
            selectedRankRow = row;
    }
    m_hub.SortRows();
    m_stepBuy = social->GetStepBuyEntries();
}

void SocialDefencePage::ReadStepPurchases(const TiXmlElement& server)
{
    // Each option is written twice, to the page and to the manager's cache, from which RestoreRows
    // takes it when no request is sent.
    SocialManager::StepBuyEntries& saved = SocialManager::GetInstance()->GetStepBuyEntries();
    size_t entry = 0;
    for (const TiXmlElement* element = server.FirstChildElement("stepbuydata"); element && entry < m_stepBuy.size();
         element = element->NextSiblingElement("stepbuydata"), ++entry) {
        // A reference to the page's entry, so a price missing from the element keeps its earlier
        // value. Entries are matched by position, and elements beyond the array are ignored.
        DefenceSkipOption& option = m_stepBuy[entry];
        int32_t step = 0;
        // Having a "step" child is what enables an option; ServePopups buys only enabled ones.
        if (XmlReadChildInt(element, "step", &step)) {
            option.enabled = true;
            option.step = step;
        }
        XmlReadChildInt(element, "priceblue", &option.bluePrice);
        XmlReadChildInt(element, "priceleaf", &option.leafPrice);
        saved[entry] = option;
    }
}

// Makes the next ranking count as the first again, so it brings neither a grade message nor an
// event message.
void SocialDefencePage::ForgetLastRanking()
{
    lastDefenceGrade = kNone;
    lastDefenceLevel = kNone;
}

void SocialDefencePage::AddOwnRow(const TiXmlElement& server)
{
    const DefenceFigures own = DefenceFigures::Read(server, "my");
    // The event message needs an earlier level to compare with, so the first ranking after a start
    // or a reset shows none.
    if (lastDefenceLevel != kNone) {
        const int32_t eventStep = ChildInt(&server, "eventstep", 0);
        const char* eventText = XmlGetChildText(&server, "eventmsg");
        // Shown when the player has just arrived at the event step. With a last level of 9, an own
        // level of 10 and an event step of 10 it appears; on the next ranking the last level is 10
        // and it does not.
        if (eventStep != 0 && eventText[0] != '\0' && eventStep == own.level && lastDefenceLevel < eventStep)
            m_hub.ShowRankMessage(eventText);
    }
    // Has to follow the comparison above, and comes before the early return so that the level is
    // remembered even without a user object.
    lastDefenceLevel = own.level;
    SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    if (!me)
        return;
    me->m_nRankScore = own.score;
    auto* row = new SocialRow();
    row->user = me;
    row->buttonA = me->m_bCanReceiveSoul != 0;
    own.ApplyTo(row);
    row->crownIcon = own.crownIcon;
    // AddRow copies the row into the cache, so every field, the crown included, has to be set by
    // now.
    AddRow(row);
    // The same condition AddRow uses to keep the row. On another page the row has just been
    // deleted and its pointer must not be stored.
    if (m_hub.m_pageKind == PopupSocial::kDefencePage)
        selectedRankRow = row;
}

// Each listed friend once, in reply order; the friends the server did not list follow with
// the unranked figures.
void SocialDefencePage::AddFriendRows(const TiXmlElement* server, std::vector<SocialUser*>* candidates)
{
    for (const TiXmlElement* element = server ? server->FirstChildElement("data") : nullptr; element;
         element = element->NextSiblingElement("data")) {
        // An element without full figures is passed over, but its friend stays among the
        // candidates and gets an unranked row below.
        if (!DefenceFigures::HasStanding(*element, "") || !XmlFindChildText(element, "seq"))
            continue;
        const int32_t seq = XmlGetChildInt(element, "seq");
        const auto found = std::find_if(candidates->begin(), candidates->end(),
                                        [seq](const SocialUser* user) { return user && user->m_nSeq == seq; });
        // Covers strangers as well as a second element for the same friend, who left the
        // candidates at the first one.
        if (found == candidates->end())
            continue;
        const DefenceFigures figures = DefenceFigures::Read(*element, "");
        // Taken before the erase, which invalidates the iterator.
        SocialUser* user = *found;
        candidates->erase(found);
        user->m_nRankScore = figures.score;
        auto* row = new SocialRow();
        row->user = user;
        SetFriendButtons(row, *user);
        figures.ApplyTo(row);
        row->crownIcon = figures.crownIcon;
        AddRow(row);
    }
    // What is left are friends without a usable element, or all of them when there is no reply.
    // Empty slots and placeholders get no row.
    for (SocialUser* user : *candidates) {
        if (!user || user->m_byPlaceholder != 0)
            continue;
        auto* row = new SocialRow();
        row->user = user;
        SetFriendButtons(row, *user);
        // Grade 100 and level 1 stand in for the missing standing; the score keeps the default of
        // a new row.
        row->defenceGrade = kUnrankedGrade;
        row->defenceLevel = 1;
        AddRow(row);
    }
    candidates->clear();
}

// Takes over the row. A copy always goes to the cache; the row itself joins the page if the
// defence page is showing and is deleted otherwise, so a caller may use it afterwards only in the
// first case.
void SocialDefencePage::AddRow(SocialRow* row)
{
    SocialManager::GetInstance()->GetRecords().push_back(std::make_unique<SocialRow>(*row));
    if (m_hub.m_pageKind == PopupSocial::kDefencePage)
        m_hub.m_rows.push_back(row);
    else
        delete row;
}

void SocialDefencePage::LayoutRanking()
{
    // The scroller has to be set up for the new rows before it can be moved to one of them.
    m_hub.SetUpScroller();
    m_hub.ScrollToOwnRow();
}

// The first ranking of a run only remembers the grade.
void SocialDefencePage::ShowGradeChange(int32_t grade)
{
    // Nothing to report when the reply had no grade or the grade is unchanged.
    if (grade == kNone || grade == lastDefenceGrade)
        return;
    if (lastDefenceGrade != kNone) {
        // The doubled percent signs are format escapes: a change from 40 to 30 ends in the form
        // "40% >>> 30%", each number preceded by the grade's name.
        const std::string pattern = std::string(Text("change_defencegrade")) + "\r\n%s %d%% >>> %s %d%%";
        const char* gradeName = Text("defence_grade");
        const std::string message = TextFormat::Fill(pattern.c_str(), {gradeName, lastDefenceGrade, gradeName, grade});
        m_hub.ShowMessage(message.c_str(), kBoxParam, false);
    }
    // Updated after the message, which still needs the old grade.
    lastDefenceGrade = grade;
}

void SocialDefencePage::RequestReward(bool finishedWeek)
{
    // Only the finished week has conditions: the player must be far enough, and this week must not
    // have been acknowledged yet. The current week's rewards are requested without a check.
    if (finishedWeek) {
        const WorldEvents* weeks = Player()->GetWorldEvents();
        if (Player()->GetWorldClearBits(0) <= kFinishedWeekMask ||
            weeks->GetDefenceWeekAcknowledged() == weeks->GetDefenceWeekNumber())
            return;
    }
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("type", 0);
    m_hub.SendRequest(finishedWeek ? HP_DM_LASTWEEK_REWARD : HP_DM_REWARD, params);
}

void SocialDefencePage::OnReward(SocialPendingRequest& pending, bool finishedWeek)
{
    TiXmlDocument document;
    const TiXmlElement* server = PopupSocial::ReadReply(pending, &document);
    if (!server)
        return;
    const int32_t postCount = XmlGetChildInt(server, "mypostcount");
    // A missing or zero count leaves the stored one untouched.
    if (postCount > 0)
        SocialManager::GetInstance()->SetPostCount(postCount);
    // The week counts as acknowledged only if the reply reports at least one for "isplayer"; a
    // missing child reads as -1. Until then RequestReward keeps asking. The save makes the mark
    // last beyond this session.
    if (finishedWeek && ChildInt(server, "isplayer", kNone) >= 1) {
        WorldEvents* weeks = Player()->GetWorldEvents();
        weeks->SetDefenceWeekAcknowledged(weeks->GetDefenceWeekNumber());
        Player()->Save();
    }
    PopupManager* popups = PopupManager::GetInstance();
    m_rewardNoticeHandle = popups->OpenPopup(kPopupDefenceModeInfo, 0, "");
    if (auto* notice = popups->FindPopupAs<PopupDefenceModeInfo>(m_rewardNoticeHandle, kPopupDefenceModeInfo))
        notice->SetInfo(ReadRewardInfo(*server, finishedWeek));
    // Opened after the reward notice, as an addition to it and not a replacement.
    if (Player()->IsGuest())
        OpenSignUpRecommendation();
}

void SocialDefencePage::OpenSignUpRecommendation()
{
    PopupManager* popups = PopupManager::GetInstance();
    // Closes the earlier popup first, so that the one handle does not lose track of it.
    if (m_accountPopupHandle != -1)
        popups->ClosePopup(m_accountPopupHandle);
    m_accountPopupHandle = popups->OpenPopup(kPopupAccountNew, kAccountParam, "");
}

void SocialDefencePage::BuyStep(int32_t step)
{
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    const auto own = std::find_if(m_hub.m_rows.begin(), m_hub.m_rows.end(),
                                  [me](const SocialRow* row) { return me && row->user == me; });
    // Without an own row the level is -1, so the check below lets any step from 0 upwards through
    // and leaves the decision to the server.
    const int32_t level = own == m_hub.m_rows.end() ? kNone : (*own)->defenceLevel;
    // Only steps above the current level can be bought: at level 20, step 20 is refused with a
    // prompt and step 30 is requested.
    if (level >= step) {
        m_hub.ShowShopPrompt(Text("cant_defence_skip"));
        return;
    }
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("step", step);
    m_hub.SendRequest(HP_DM_SKIP, params);
}

// "ret" 0 (or none) is success here: the currencies, the defence stage and the player's row
// change; the list keeps its order.
void SocialDefencePage::OnStepBought(SocialPendingRequest& pending)
{
    TiXmlDocument document;
    const TiXmlElement* server = PopupSocial::ReadReply(pending, &document);
    if (!server)
        return;
    if (XmlGetChildInt(server, "ret") != 0) {
        // The server sends a text key; the fixed text is used only when there is none.
        const char* key = XmlFindChildText(server, "retmsg");
        m_hub.ShowShopPrompt(key ? Text(key) : "Server Error!");
        return;
    }
    ApplyCurrencies(*server);
    ApplyDefenceStage(*server);
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    const auto own = std::find_if(m_hub.m_rows.begin(), m_hub.m_rows.end(),
                                  [me](const SocialRow* row) { return me && row->user == me; });
    // Updates the row in place and does not sort again. Without a row or a full standing, just the
    // currencies and the stage change.
    if (own != m_hub.m_rows.end() && DefenceFigures::HasStanding(*server, "my"))
        DefenceFigures::Read(*server, "my").ApplyTo(*own);
}

void SocialDefencePage::OpenLevelSkip()
{
    // Closes an open one first, since only one pointer is kept.
    m_hub.CloseLevelSkip();
    const PopupHandle handle = Popups()->OpenPopup(kPopupDefenceLevelSkip, kBannerParam, "");
    auto* skip = Popups()->FindPopupAs<PopupDefenceLevelSkip>(handle, kPopupDefenceLevelSkip);
    m_levelSkipPopup = skip;
    if (!skip)
        return;
    DefenceSkipOption options[DefenceSkipOption::kCount];
    // Copies a fixed number of options into a plain array, so m_stepBuy must hold at least
    // DefenceSkipOption::kCount entries.
    std::copy_n(m_stepBuy.begin(), DefenceSkipOption::kCount, options);
    skip->CreateButtons(options);
}

void SocialDefencePage::CloseLevelSkip()
{
    SocialChildPopups::Close(&m_levelSkipPopup);
}

void SocialDefencePage::ShowRankMessage(const char* text)
{
    // The earlier message is closed before the handle is reused.
    m_hub.CloseRankMessage();
    m_hub.OpenMessageBox(&m_rankMessageHandle, text, false);
}

void SocialDefencePage::CloseRankMessage()
{
    SocialChildPopups::Close(&m_rankMessageHandle);
}

void SocialDefencePage::CloseAnsweredRankMessage()
{
    if (SocialChildPopups::IsOk(m_rankMessageHandle))
        m_hub.CloseRankMessage();
}

void SocialDefencePage::ServePopups()
{
    // The listing test protects the cast: the popup may have closed itself since the last call,
    // leaving the pointer stale.
    auto* skip = SocialChildPopups::IsListed(m_levelSkipPopup) ? dynamic_cast<PopupDefenceLevelSkip*>(m_levelSkipPopup)
                                                               : nullptr;
    if (skip) {
        const int choice = skip->TakeResult();
        // -1 means no choice yet. Any other value closes the popup, but only a valid index of an
        // enabled option leads to a purchase.
        if (choice != -1) {
            m_hub.CloseLevelSkip();
            if (choice >= 0 && choice < SocialManager::kStepBuyEntries && m_stepBuy[choice].enabled)
                m_hub.BuyDefenceStep(m_stepBuy[choice].step);
        }
    }
    if (m_accountPopupHandle != -1) {
        const auto* account = Popups()->FindPopupAs<PopupAccountNew>(m_accountPopupHandle, kPopupAccountNew);
        const int selection = account ? account->GetSelection() : kAccountUndecided;
        if (selection != kAccountUndecided) {
            // Every decision closes the popup; only the selection 0 resets the account as well.
            SocialChildPopups::Close(&m_accountPopupHandle);
            if (selection == kAccountReset)
                SocialManager::GetInstance()->ResetAccount();
        }
    }
}

// True when the point is on one of the page's buttons or on the level plate.
bool SocialDefencePage::Press(const VtPoint& p)
{
    // Indexed by the rectangle constants, not by the loop's order, so the three button constants
    // must stay within 0 to 2 and match these positions.
    static constexpr int kActions[3] = {2, 1, 3};
    for (int button : {kEnterRect, kRewardRect, kStepBuyRect}) {
        if (VtRect::IsPointInside(m_rects[button], p)) {
            // The press only records the action for the hub; nothing is opened or requested here.
            m_hub.m_pendingAction = kActions[button];
            SoundManager::GetInstance()->PlaySound(kSoundClick);
            return true;
        }
    }
    // The level plate swallows the press without an action or a sound.
    return VtRect::IsPointInside(m_rects[kLevelRect], p);
}

void SocialDefencePage::Draw()
{
    const double cx = m_hub.m_centre.x;
    const double cy = m_hub.m_centre.y;
    const double now = TimeManager::Now();
    const bool locked = !IsUnlocked();
    const VtRect reward = m_rects[kRewardRect];
    const VtRect enter = m_rects[kEnterRect];
    m_hub.DrawPanel(kPageFrame, cx, cy);
    // Drawn at the middle of the rectangle Press tests, so picture and touch area stay together.
    m_hub.DrawPanel(kRewardButton, reward.x + reward.width / 2, reward.y + reward.height / 2, now);
    m_hub.DrawPanel(kEnterPicture, enter.x + enter.width / 2, enter.y + enter.height / 2, now);
    if (locked)
        m_hub.DrawPanel(kEnterLock, enter.x + enter.width / 2, enter.y + enter.height / 2);
    // The pointer is null until the player's own row is known; the plate, its lock and the step
    // button are then left out.
    if (selectedRankRow) {
        DrawLevel();
        if (locked)
            m_hub.DrawPanel(kLevelLock, cx, cy);
    }
    NumberFont::GetInstance()->DrawNumber(0, NumberFont::kAlignCentre, static_cast<float>(cx + 160),
                                          static_cast<float>(cy - 138), Player()->GetDefenceModeState()->soulCost,
                                          NumberFont::kMiddle);
    // The clip limits the list drawing alone and has to be undone by the state pop below, or later
    // drawing would be clipped too.
    m_hub.PushListClip();
    m_hub.DrawList(true, false);
    Vtgraphic_State_Pop();
}

// The player's own defence level (the next one once it scored) and the step purchase button.
void SocialDefencePage::DrawLevel()
{
    // Reads selectedRankRow without a check, so callers must make sure it is set, as Draw does.
    const double cx = m_hub.m_centre.x;
    const double cy = m_hub.m_centre.y;
    m_hub.DrawPanel(kLevelPlate, cx, cy);
    SpriteDataManager* sheet = m_hub.m_panelSprite;
    const VtRect plate = sheet ? sheet->GetAnimationFrameRect(kLevelPlate, 0, 0) : VtRect();
    // With a score above 0, level 12 is shown as 13; with a score of 0 or -1 it stays 12.
    const int level = selectedRankRow->defenceLevel + (selectedRankRow->defenceScore > 0 ? 1 : 0);
    NumberFont::GetInstance()->DrawNumber(6, NumberFont::kAlignCentre, static_cast<float>(cx + plate.x + 40),
                                          static_cast<float>(cy + plate.y + plate.height / 2 + 1), level,
                                          NumberFont::kMiddle);
    m_hub.DrawPanel(kStepBuyButton, cx, cy);
}
