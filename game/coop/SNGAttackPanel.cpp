/*
 * Fetches one stage's co-op attacks from the server and shows them as scrolling rows, the player's
 * own first and then those of friends. Requests go out through SendRequest, and Update polls for
 * the reply, whose XML becomes records, then rows, then a new scroll size. Clicks noted by Touch
 * are acted on in the next Update: they pick an attack to join, open a reward or show
 * participants. The chosen record and the shown participant list are borrowed from rows, so they
 * must be dropped whenever those rows go. Init has to run before any update, touch or drawing,
 * because these use the scroll unchecked.
 */
#include "game/coop/SNGAttackPanel.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/input/VtTouch.h"
#include "game/coop/CoopDrawing.h"
#include "game/coop/CoopRequest.h"
#include "game/coop/SNGAttackData.h"
#include "game/coop/SNGAttackFriends.h"
#include "game/coop/SNGAttackObject.h"
#include "game/coop/SNGJoinMember.h"
#include "game/coop/SNGResultPanel.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/InventoryRecord.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/Scroll.h"

#include <tinyxml.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kOwnHeader = 5;
constexpr int kFriendsHeader = 6;
// Taken off the list area's height for the scroll view: an area 600 high gives a view of 570.
constexpr double kViewShortening = 30.0;
constexpr double kBarInset = 30.0;
constexpr double kBarGrip = 15.0;
constexpr int kItemKinds = 7;
constexpr int kRewardTutorialStep = 6;
constexpr int kJoinTutorialStep = 9;
constexpr int kOpenRewardTutorialStep = 2;
// DrawRows shows the hint only for a matching pair of category and step: 14 with step 2, or 13
// with step 9. CompleteTutorialStep looks at the step alone.
constexpr int kRewardTutorial = 14;
constexpr int kJoinTutorial = 13;

// Does nothing unless this very step is active, so callers can report the event on every
// occurrence, in or out of a tutorial.
void CompleteTutorialStep(int step)
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->IsStepActive(step))
        tutorial->CompleteStep();
}

// The child's text when it exists and is not empty.
const char* RequiredText(const TiXmlElement& parent, const char* name)
{
    const TiXmlElement* child = parent.FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    return text && *text ? text : nullptr;
}

// Leaves the output untouched and returns false when the element is missing or empty. Text that
// does not begin with a number is read by strtol as 0 and still counts as present.
bool RequiredInt(const TiXmlElement& parent, const char* name, int32_t* out)
{
    const char* text = RequiredText(parent, name);
    if (!text)
        return false;
    *out = static_cast<int32_t>(std::strtol(text, nullptr, 10));
    return true;
}

bool RequiredString(const TiXmlElement& parent, const char* name, std::string* out)
{
    const char* text = RequiredText(parent, name);
    if (!text)
        return false;
    *out = text;
    return true;
}

} // namespace

// Defined here rather than in the header, which only forward-declares the row, scroll and reward
// types; unique_ptr needs them complete to delete them.
SNGAttackPanel::SNGAttackPanel() = default;

SNGAttackPanel::~SNGAttackPanel()
{
    Release();
}

bool SNGAttackPanel::Init(const VtRect& listArea, SpriteDataManager* sprites, int world, int stage)
{
    m_listArea = listArea;
    m_sprites = sprites;
    m_rowSprites = SpriteDataManagerAtlas::GetInstance()->Get(kSheetSngList);
    m_world = world;
    m_stage = stage;
    // The reply is only looked for in Update, so the request may leave before the scroll below
    // exists.
    SendRequest(kAttackListRequest, 0);
    m_scroll = std::make_unique<Scroll>();
    m_scroll->Init(listArea.x, listArea.y, listArea.width, listArea.height - kViewShortening, 0, 0, kScrollSpeed, true);
    const VtRect bar = CoopDrawing::AnimationRect(sprites, CoopScrollBar::kBarAnimation);
    const VtRect knob = CoopDrawing::AnimationRect(sprites, CoopScrollBar::kKnobAnimation);
    // The track starts half a knob below the top and is one knob shorter than the bar. With a bar
    // of 500 and a knob of 60 it runs from 30 to 470, so a knob centred on it stays within the
    // bar.
    m_scrollBar.SetTrack(listArea.x + listArea.width - kBarInset, listArea.y + knob.height / 2, bar.width,
                         bar.height - knob.height);
    SocialManager::GetInstance()->StartProfileImageDownload(false);
    return true;
}

int SNGAttackPanel::DamageShare(int64_t damage, int64_t hpMax)
{
    // The 64-bit product keeps large damage from overflowing: 30,000,000 x 100 no longer fits in
    // 32 bits. The division drops the fraction, so 2,500 of 7,000 gives 35, and the shares of one
    // attack may add up to less than 100.
    return hpMax == 0 ? 0 : static_cast<int>(damage * 100 / hpMax);
}

// Any kind other than the attack list is sent as a participant request, and only that one uses
// gameIndex. The kind is remembered because PollReply derives from it the response id to ask for.
void SNGAttackPanel::SendRequest(int kind, int gameIndex)
{
    m_pendingRequest = kind;
    CoopRequest* request = CoopRequest::GetInstance();
    int id = HP_SNGMODEATTACK_ATTACK_LIST;
    if (kind == kAttackListRequest) {
        request->Begin(ServerList::GetInstance()->GetRandomServer(), "coop_attack_information.php", true);
        request->SetWorld(m_world);
        request->SetStage(m_stage);
    } else {
        request->Begin(ServerList::GetInstance()->GetRandomServer(), "coop_attack_information_join_list.php", true);
        request->SetGameIdx(gameIndex);
        id = HP_SNGMODEATTACK_ATTACK_DETAIL_LIST;
    }
    RXHttp::GetInstance()->Request(id, request->GetUrl().c_str(), request->GetParamPairs());
    // -1 means no indicator is open. One that is still showing is kept, so a second request does
    // not stack another popup whose id would replace the first.
    if (m_indicator == -1)
        m_indicator = PopupManager::GetInstance()->OpenPopup(kPopupNetworkIndicator, PopupManager::kTextSize,
                                                             Text("server_connect"));
}

void SNGAttackPanel::ShowMessage(const char* key) const
{
    PopupManager::GetInstance()->OpenPopup(kPopupAutoText, PopupManager::kTextSize, Text(key));
}

// Only the reply of the pending request is taken; a failure keeps what the list had.
void SNGAttackPanel::PollReply()
{
    const int id =
        m_pendingRequest == kAttackListRequest ? HP_SNGMODEATTACK_ATTACK_LIST : HP_SNGMODEATTACK_ATTACK_DETAIL_LIST;
    RXHttpRequest* reply = RXHttp::GetInstance()->TakeResponseById(id);
    if (!reply)
        return;
    if (m_indicator != -1)
        PopupManager::GetInstance()->ClosePopup(m_indicator);
    m_indicator = -1;
    // Cleared before the reply is checked, so that a bad reply also ends the polling.
    m_pendingRequest = kNoRequest;
    const std::unique_ptr<TiXmlDocument> document = CoopRequest::ReadReply(*reply);
    const TiXmlElement* server = CoopRequest::CheckReply(document.get());
    if (!server) {
        ShowMessage("serv_msg_101");
        return;
    }
    if (id == HP_SNGMODEATTACK_ATTACK_DETAIL_LIST) {
        ReadJoinList(*server);
        return;
    }
    ReadAttackList(server->FirstChildElement("my_stage"));
    ReadAttackList(server->FirstChildElement("reward_stage"));
    ReadAttackList(server->FirstChildElement("tm_stage"));
    LayoutList();
}

// A null list is accepted, so a reply may leave out any of the three groups. An incomplete record
// costs only its own row; the loop goes on with the next.
void SNGAttackPanel::ReadAttackList(const TiXmlElement* list)
{
    if (!list)
        return;
    for (const TiXmlElement* data = list->FirstChildElement("data"); data; data = data->NextSiblingElement("data"))
        if (std::unique_ptr<SNGAttackData> record = ReadAttack(*data))
            AddAttack(std::move(record));
}

std::unique_ptr<SNGAttackData> SNGAttackPanel::ReadAttack(const TiXmlElement& data)
{
    auto record = std::make_unique<SNGAttackData>();
    SNGAttackData& r = *record;
    // The chain stops at the first missing or empty field and the half-filled record is thrown
    // away. A value of "0" is text and passes, so an attack with no HP left is still read.
    const bool complete = RequiredInt(data, "gameidx", &r.gameIndex) && RequiredInt(data, "world", &r.world) &&
                          RequiredInt(data, "stage", &r.stage) && RequiredInt(data, "complete", &r.complete) &&
                          RequiredInt(data, "m_seq", &r.ownerSeq) && RequiredString(data, "m_name", &r.ownerName) &&
                          RequiredString(data, "m_email", &r.ownerId) && RequiredInt(data, "exp", &r.exp) &&
                          RequiredInt(data, "hp_is", &r.hpIs) && RequiredInt(data, "hp_max", &r.hpMax) &&
                          RequiredInt(data, "join_is", &r.joinIs) && RequiredInt(data, "join_max", &r.joinMax) &&
                          RequiredInt(data, "remain_time", &r.remainTime) && RequiredInt(data, "needsoul", &r.needSoul);
    return complete ? std::move(record) : nullptr;
}

// The player's attack replaces the own row; a friend's joins its group; others are dropped.
void SNGAttackPanel::AddAttack(std::unique_ptr<SNGAttackData> record)
{
    if (record->ownerSeq == UserDataManager::GetInstance()->GetUserSeq()) {
        // The old row owns the record m_chosen points to, so the choice must be dropped before
        // that row is replaced.
        if (m_chosen && m_ownRow && m_ownRow->GetData() == m_chosen)
            m_chosen = nullptr;
        m_ownRow = MakeRow(std::move(record));
        return;
    }
    SocialManager* social = SocialManager::GetInstance();
    for (int index = 0; index < social->GetFriendCount(); ++index) {
        const SocialUser* user = social->GetFriend(index);
        if (!user || record->ownerId != user->m_szId)
            continue;
        // The group is read before the record is moved into the row. The map is ordered by key, so
        // group 0, the finished attacks, comes before group 2 wherever the rows are walked.
        const int group = record->complete == SNGAttackData::kFinished ? kFinishedGroup : kRunningGroup;
        if (std::unique_ptr<SNGAttackObject> row = MakeRow(std::move(record)))
            m_rows[group].push_back(std::move(row));
        // The record has been moved away by now, even if no row came of it, so the search must not
        // go on to another friend.
        return;
    }
}

std::unique_ptr<SNGAttackObject> SNGAttackPanel::MakeRow(std::unique_ptr<SNGAttackData> record) const
{
    auto row = std::make_unique<SNGAttackObject>();
    if (!row->Init(m_sprites, m_rowSprites, std::move(record)))
        return nullptr;
    return row;
}

void SNGAttackPanel::ReadJoinList(const TiXmlElement& server)
{
    const char* gameText = RequiredText(server, "gameidx");
    // The row is looked up again by game index instead of being kept from the click, since rows
    // can be cleared while a request is under way. A reply without an index searches for -1.
    SNGAttackObject* row = FindRow(gameText ? std::atoi(gameText) : -1);
    if (!row)
        return;
    for (const TiXmlElement* data = server.FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
        SNGJoinMember member;
        int32_t damage = 0;
        if (!RequiredInt(*data, "seq", &member.seq) || !RequiredInt(*data, "exp", &member.exp) ||
            !RequiredInt(*data, "demage", &damage) || !RequiredString(*data, "nickname", &member.nickname))
            continue;
        // The result is ignored on purpose: a participant without a picture address is still
        // listed.
        RequiredString(*data, "profileurl", &member.profileUrl);
        member.share = DamageShare(damage, row->GetData()->hpMax);
        row->AddJoinMember(this, member);
    }
    m_shownJoinList = row->GetJoinList();
    if (m_shownJoinList)
        m_shownJoinList->StartNextDownload();
}

// The returned row stays owned by the panel and is valid only until the rows are cleared or the
// own row is replaced.
SNGAttackObject* SNGAttackPanel::FindRow(int gameIndex) const
{
    if (m_ownRow && m_ownRow->GetData()->gameIndex == gameIndex)
        return m_ownRow.get();
    for (const auto& group : m_rows)
        for (const std::unique_ptr<SNGAttackObject>& row : group.second)
            if (row->GetData()->gameIndex == gameIndex)
                return row.get();
    return nullptr;
}

void SNGAttackPanel::LayoutList()
{
    int rows = 0;
    for (const auto& group : m_rows)
        rows += static_cast<int>(group.second.size());
    const int header = static_cast<int>(CoopDrawing::AnimationRect(m_sprites, kOwnHeader).height);
    const int rowHeight = static_cast<int>(CoopDrawing::SymbolRect(m_rowSprites, 0).height);
    // The own row is counted even when there is none, because DrawRows leaves its space free. With
    // headers of 40, rows of 100 and three friends' attacks this gives 2 x 40 + 100 x 4 + 5 = 485.
    m_contentHeight = 2 * header + rowHeight * (1 + rows) + 5;
    m_scroll->SetContentSize(0, m_contentHeight);
    m_scroll->SetOffset(0, 0);
}

// Visits the own row first, then the groups in key order. It cannot be stopped early, so a visitor
// that wants only the first match has to keep its own flag.
template <class Visit> void SNGAttackPanel::ForEachRow(Visit visit) const
{
    if (m_ownRow)
        visit(m_ownRow.get());
    for (const auto& group : m_rows)
        for (const std::unique_ptr<SNGAttackObject>& row : group.second)
            visit(row.get());
}

void SNGAttackPanel::Update()
{
    SocialManager::GetInstance()->UpdateProfileImageDownload();
    // An open reward panel suspends the list entirely: no reply is polled and no row is updated
    // until it finishes.
    if (m_rewardPanel) {
        UpdateReward();
        return;
    }
    if (m_shownJoinList)
        m_shownJoinList->Update();
    if (m_pendingRequest != kNoRequest)
        PollReply();
    m_scrollBar.Follow(*m_scroll);
    m_scroll->Update();
    UpdateOwnRow();
    // UpdateRow must not add or remove rows while these loops run. Collecting a reward keeps to
    // this by only opening the panel; the rows are cleared later, in UpdateReward.
    for (auto& group : m_rows)
        for (std::unique_ptr<SNGAttackObject>& row : group.second)
            UpdateRow(row.get());
}

void SNGAttackPanel::UpdateReward()
{
    m_rewardPanel->Update();
    if (!m_rewardPanel->IsFinished())
        return;
    m_rewardPanel->Release();
    m_rewardPanel.reset();
    // The rows go before the new list is requested, because AddAttack appends friends' rows
    // without looking for ones already there.
    ClearAttacks();
    SendRequest(kAttackListRequest, 0);
    CompleteTutorialStep(kRewardTutorialStep);
    m_scroll->SetOffset(0, 0);
}

void SNGAttackPanel::UpdateOwnRow()
{
    if (!m_ownRow)
        return;
    m_ownRow->Update();
    if (m_ownRow->IsJoinListToggled())
        ToggleJoinList(m_ownRow.get());
    if (m_ownRow->IsActionClicked())
        ChooseOrCollect(m_ownRow.get(), true);
}

void SNGAttackPanel::UpdateRow(SNGAttackObject* row)
{
    row->Update();
    if (row->IsActionClicked())
        ChooseOrCollect(row, false);
    if (row->IsJoinListToggled())
        ToggleJoinList(row);
}

// A row that already has its participants shows them at once. Otherwise the pointer stays null,
// nothing is shown, and ReadJoinList sets it when the reply arrives.
void SNGAttackPanel::ToggleJoinList(SNGAttackObject* row)
{
    m_shownJoinList = row->GetJoinList();
    if (!m_shownJoinList)
        SendRequest(kJoinListRequest, row->GetData()->gameIndex);
}

void SNGAttackPanel::ChooseOrCollect(SNGAttackObject* row, bool ownRow)
{
    if (row->GetData()->complete == SNGAttackData::kFinished) {
        OpenReward(*row);
        return;
    }
    // Only borrowed from the row; it waits here until TakeSelectedAttack hands it out.
    m_chosen = row->GetData();
    if (ownRow)
        CompleteTutorialStep(kJoinTutorialStep);
}

void SNGAttackPanel::OpenReward(const SNGAttackObject& row)
{
    UserDataManager* player = UserDataManager::GetInstance();
    int items = 0;
    for (int kind = 0; kind < kItemKinds; ++kind)
        items += player->GetItemCountOfKind(kind);
    const InventoryRecord* bag = player->GetInventory(0);
    // A full bag refuses the reward before the panel is created: with a capacity of 30, 29 items
    // pass and 30 do not. A missing inventory record is treated like a full bag.
    if (!bag || items >= bag->capacity) {
        ShowMessage("bag_full");
        return;
    }
    m_rewardPanel = std::make_unique<SNGResultPanel>();
    m_rewardPanel->Create(m_sprites, row.GetData()->gameIndex);
    CompleteTutorialStep(kOpenRewardTutorialStep);
}

// Ownership stays with the row, so the caller must not delete the record or use it after the rows
// are cleared.
SNGAttackData* SNGAttackPanel::TakeSelectedAttack()
{
    SNGAttackData* chosen = m_chosen;
    m_chosen = nullptr;
    return chosen;
}

double SNGAttackPanel::ViewHeight() const
{
    return m_scroll->GetViewSize().y;
}

// Layers are asked from the top down: reward panel, participant list, scroll bar, rows. The reward
// panel takes every touch while it is open.
void SNGAttackPanel::Touch()
{
    if (m_rewardPanel) {
        m_rewardPanel->Touch();
        return;
    }
    if (m_shownJoinList) {
        // While the list is shown, nothing beneath it sees a touch until one ends that the list
        // did not take. That touch closes the list and then carries on to the scroll bar and rows.
        if (m_shownJoinList->Touch() || VtTouch_GetLastState() != kEnded)
            return;
        CloseJoinList();
    }
    if (TouchScrollBar())
        return;
    TouchRows();
}

void SNGAttackPanel::CloseJoinList()
{
    // Resetting the flags keeps the next click on a participant button turning its list on, not
    // off. The rows keep their lists, so reopening one needs no new request.
    ForEachRow([](SNGAttackObject* row) { row->SetJoinListShown(false); });
    m_shownJoinList = nullptr;
}

bool SNGAttackPanel::TouchScrollBar()
{
    const VtRect knob = CoopDrawing::AnimationRect(m_sprites, CoopScrollBar::kKnobAnimation);
    // The last argument says whether the content is at least as tall as the view: 485 against 570
    // gives false.
    return m_scrollBar.Touch(m_scroll.get(), knob.height, kBarGrip, m_contentHeight >= ViewHeight());
}

// A drag scrolls the list and clicks no row.
void SNGAttackPanel::TouchRows()
{
    if (!m_scroll->Touch()) {
        bool taken = false;
        ForEachRow([&taken](SNGAttackObject* row) {
            // Once a row has taken the touch, the rest are skipped, so one touch reaches one
            // button at most.
            if (!taken)
                taken = row->Touch();
        });
        return;
    }
    // When a drag ends, the buttons are cleared so that a press begun on a row before the drag
    // does not count as a click.
    if (VtTouch_GetLastState() == kEnded)
        ForEachRow([](SNGAttackObject* row) { row->ClearButtons(); });
}

void SNGAttackPanel::Draw()
{
    const VtRect saved = Vtgraphic_ClipRect_Get();
    const VtRect view = m_scroll->GetViewRect();
    Vtgraphic_ClipRect_Set(view.x, view.y, view.width, view.height);
    DrawRows();
    // The caller's clip is restored before the scroll bar and the overlays, which would otherwise
    // be cut off at the list view. The overlays are drawn last to lie on top.
    Vtgraphic_ClipRect_Set(saved.x, saved.y, saved.width, saved.height);
    DrawScrollBar();
    if (m_shownJoinList)
        m_shownJoinList->Draw(view.x + view.width / 2 + 5, view.y + view.height / 2);
    if (m_rewardPanel)
        m_rewardPanel->Draw();
}

void SNGAttackPanel::DrawRows() const
{
    const VtRect view = m_scroll->GetViewRect();
    const double x = m_listArea.x + m_listArea.width / 2 - 20;
    // Content moves up as the offset grows: a list at 100 scrolled by 40 starts at 60.
    double y = m_listArea.y - m_scroll->GetOffset().y;
    const VtRect ownHeader = CoopDrawing::AnimationRect(m_sprites, kOwnHeader);
    // Subtracting the rectangle's own y puts its top edge on the running position; a rectangle
    // starting at -20 is drawn 20 lower.
    CoopDrawing::Animate(m_sprites, kOwnHeader, x, y - ownHeader.y);
    y += ownHeader.height;
    const double rowHeight = CoopDrawing::SymbolRect(m_rowSprites, 0).height;
    y = m_ownRow ? m_ownRow->Draw(x, y).y : y + rowHeight;
    TutorialManager* tutorial = TutorialManager::GetInstance();
    const int category = tutorial->GetCategory();
    if ((category == kRewardTutorial && tutorial->IsStepActive(kOpenRewardTutorialStep)) ||
        (category == kJoinTutorial && tutorial->IsStepActive(kJoinTutorialStep)))
        tutorial->DrawCurrentStep(
            VtPoint::Make(m_listArea.x + m_listArea.width / 2, m_listArea.y + m_listArea.height / 2));
    const VtRect friendsHeader = CoopDrawing::AnimationRect(m_sprites, kFriendsHeader);
    CoopDrawing::Animate(m_sprites, kFriendsHeader, x, y - friendsHeader.y);
    y += friendsHeader.height;
    for (const auto& group : m_rows) {
        for (const std::unique_ptr<SNGAttackObject>& row : group.second) {
            // With a view from 100 to 670, a row 120 high at -50 ends at 70 and is hidden, while
            // one at -10 ends at 110 and is drawn. Hidden rows still go through DrawButtonsOnly,
            // which returns the next row's position.
            const bool hidden = y + row->GetHeight() < view.y || y > view.y + view.height;
            y = hidden ? row->DrawButtonsOnly(x, y).y : row->Draw(x, y).y;
        }
    }
}

void SNGAttackPanel::DrawScrollBar() const
{
    const VtRect bar = CoopDrawing::AnimationRect(m_sprites, CoopScrollBar::kBarAnimation);
    const VtRect& track = m_scrollBar.GetTrack();
    CoopDrawing::Animate(m_sprites, CoopScrollBar::kBarAnimation, track.x - bar.x, m_listArea.y - bar.y);
    CoopDrawing::Animate(m_sprites, CoopScrollBar::kKnobAnimation, track.x - bar.x, track.y + m_scrollBar.GetKnobY());
}

void SNGAttackPanel::ClearAttacks()
{
    // Both pointers lead into the rows, so they are emptied before the rows are destroyed.
    m_chosen = nullptr;
    m_shownJoinList = nullptr;
    m_ownRow.reset();
    m_rows.clear();
}

// Also runs from the destructor. After an explicit call the indicator is already -1, so no popup
// is closed twice. The scroll is gone afterwards, so Init is needed before the panel is used
// again.
void SNGAttackPanel::Release()
{
    SocialManager::GetInstance()->ClearDownloadBusy();
    m_sprites = nullptr;
    m_pendingRequest = kNoRequest;
    if (m_indicator != -1)
        PopupManager::GetInstance()->ClosePopup(m_indicator);
    m_indicator = -1;
    m_rewardPanel.reset();
    m_scroll.reset();
    ClearAttacks();
}
