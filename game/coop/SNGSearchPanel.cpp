/*
 * Runs a tab that finds players by nickname, lists recommended ones and invites Facebook friends,
 * with at most one request kind remembered at a time. Touch handling and the text field only
 * record intent in buttons, flags and m_inviteRow; Update then turns that into requests, and
 * HandleReply uses the remembered kind to decide what a reply changes. Section 0 holds the
 * invitees given to Init, section 1 the recommended players, and a nickname search fills the
 * separate result row. Init must run before Update, Touch or Draw, since these use the list and
 * buttons without a null check.
 */
#include "game/coop/SNGSearchPanel.h"

#include "engine/platform/input/VtTouch.h"
#include "engine/platform/widgets/VtTextField.h"
#include "engine/platform/widgets/VtTextFieldManager.h"
#include "game/coop/CoopDrawing.h"
#include "game/coop/CoopPanelSteps.h"
#include "game/coop/CoopRequest.h"
#include "game/coop/CoopRowParts.h"
#include "game/coop/SNGSearchObject.h"
#include "game/coop/SNGSoulInfo.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/Scroll.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

constexpr int kInputAnimation = 29;
constexpr int kInviteStrip = 31;
constexpr int kSecondLabel = 32;
constexpr int kSearchFace = 34;
constexpr int kTextKeyboard = 0;
constexpr int kSearchReturnKey = 6;

int Height(SpriteDataManager* sprites, int animation)
{
    return static_cast<int>(CoopDrawing::AnimationRect(sprites, animation).height);
}

std::unique_ptr<ButtonObject> MakeButton(const VtRect& rect)
{
    auto button = std::make_unique<ButtonObject>();
    button->Create(rect.x, rect.y, rect.width, rect.height, true);
    return button;
}

} // namespace

// The text field's callback receives only an event code and no object, so the flag is static and
// shared by the class rather than kept per panel.
std::atomic<bool> SNGSearchPanel::s_searchRequested{false};

SNGSearchPanel::SNGSearchPanel() = default;

SNGSearchPanel::~SNGSearchPanel()
{
    Release();
}

// Invitees whose row can't be built are left out without failing the panel. The list has to exist
// before LayoutList gives it a height, and the invitees have to be in place for that height to
// count them.
bool SNGSearchPanel::Init(const Setup& setup)
{
    InitList(setup);
    for (int index = 0; index < kSections; ++index) {
        m_sections[index].expanded = setup.expanded[index];
        m_sections[index].header = MakeButton(setup.headerRects[index]);
    }
    m_searchButton = MakeButton(setup.searchButtonRect);
    m_inputButton = MakeButton(setup.inputButtonRect);
    for (const Invitee& invitee : setup.invitees)
        if (std::unique_ptr<SNGSearchObject> row =
                MakeRow(std::make_unique<SNGSearchData>(invitee.record), invitee.picture))
            m_sections[0].rows.push_back(std::move(row));
    LayoutList();
    if (setup.requestSoul) {
        CoopPanelSteps::Begin(kSoulScript);
        Send(kFirstSoulRequest);
    }
    return true;
}

// Takes over the record and returns null when the row refuses to initialise, so callers test the
// result before storing it.
std::unique_ptr<SNGSearchObject> SNGSearchPanel::MakeRow(std::unique_ptr<SNGSearchData> record,
                                                         const FacebookPictureCache::Entry* picture) const
{
    auto row = std::make_unique<SNGSearchObject>();
    if (!row->Init(m_sprites, picture, std::move(record)))
        return nullptr;
    return row;
}

// Sends the request the caller began; every request but the nickname search waits behind
// the indicator.
void SNGSearchPanel::Send(int kind)
{
    CoopRequest::GetInstance()->Send();
    m_requestKind = kind;
    if (kind != kNicknameRequest)
        ShowConnecting();
}

void SNGSearchPanel::SendRegistry(int friendSeq)
{
    CoopPanelSteps::Begin("coop_search_registry_friends.php")->SetFriendsSeq(friendSeq);
    Send(kRegistryRequest);
}

void SNGSearchPanel::SendPage(int requestIndex)
{
    CoopPanelSteps::Begin("coop_search_recommand_friends.php")->SetReqIdx(requestIndex);
    Send(kRecommendRequest);
}

// The order matters: UpdateButtons can raise the search flag and UpdateRequests sends that search
// in the same pass, while UpdateSections may change the content height before the list updates
// itself.
void SNGSearchPanel::Update()
{
    PollReply(m_popup);
    UpdateSoulTimer();
    UpdateScrollBar();
    UpdateButtons();
    UpdateRequests();
    UpdateSections();
    m_list->Update();
    UpdateErrorBox();
}

void SNGSearchPanel::UpdateErrorBox()
{
    if (CoopPanelSteps::IsClicked(m_popup, CoopPanelSteps::kOkButton) ||
        CoopPanelSteps::IsClicked(m_popup, CoopPanelSteps::kCloseButton))
        CoopPanelSteps::Close(m_popup);
}

// The indicator and the failure box share the panel's one popup handle.
void SNGSearchPanel::ShowConnecting()
{
    CoopPanelSteps::ShowConnecting(m_popup);
}

void SNGSearchPanel::HideConnecting()
{
    CoopPanelSteps::Close(m_popup);
}

// Kinds that lead to another request return early, because Send has already stored the next kind;
// the others fall through to the reset at the end.
void SNGSearchPanel::HandleReply(const TiXmlElement& server)
{
    switch (m_requestKind) {
    case kFirstSoulRequest:
        ReadSoul(server);
        // The count restarts before the first page is asked for; -1 is sent as the index because
        // no page has been read yet to supply one.
        m_pagesRead = 0;
        SendPage(-1);
        return;
    case kSoulRequest:
        ReadSoul(server);
        break;
    case kNicknameRequest:
        ReadResults(server, true);
        // Forgetting the name once it is answered keeps a later search without typed text from
        // repeating it.
        m_nickname.clear();
        break;
    case kRecommendRequest:
        ReadPage(server);
        return;
    case kInviteRequest:
        RemoveInvited(server);
        CoopPanelSteps::ShowBanner(CoopPanelSteps::Text("sng_facebook_request"));
        break;
    case kRegistryRequest:
        RemoveRegistered(server);
        CoopPanelSteps::ShowBanner(CoopPanelSteps::Text("sng_add_friends_request"));
        break;
    default:
        return;
    }
    m_requestKind = kNoRequest;
}

// The page after the soul reply and up to five more while each page brings results.
void SNGSearchPanel::ReadPage(const TiXmlElement& server)
{
    if (m_pagesRead >= kPageLimit) {
        m_requestKind = kNoRequest;
        ReadResults(server, false);
        return;
    }
    ++m_pagesRead;
    const int lowest = ReadResults(server, false);
    LayoutList();
    // No index means the page held no record besides possibly the player's own, so there is no
    // position to continue from and paging stops early.
    if (lowest == kNoIndex) {
        m_pagesRead = kPageLimit;
        m_requestKind = kNoRequest;
        return;
    }
    // The lowest index read becomes the starting point sent for the next page.
    SendPage(lowest);
}

// Rows from the "data" children, the player's own record skipped; the lowest index read.
int SNGSearchPanel::ReadResults(const TiXmlElement& server, bool single)
{
    int lowest = kNoIndex;
    const int ownSeq = UserDataManager::GetInstance()->GetUserSeq();
    for (const TiXmlElement* data = server.FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
        auto record = std::make_unique<SNGSearchData>();
        XmlReadChildInt(data, "index", &record->index);
        XmlReadChildInt(data, "seq", &record->seq);
        if (const char* nickname = XmlFindChildText(data, "nickname"))
            record->nickname = nickname;
        XmlReadChildInt(data, "exp", &record->exp);
        XmlReadChildInt(data, "sec", &record->seconds);
        // Skipping happens before the minimum is taken, so a page with nothing but the player's
        // own record returns kNoIndex and ends the paging.
        if (record->seq == ownSeq)
            continue;
        // Must be read before the record is moved into the row. A row that then fails to build
        // still counts here: indexes 40, 38 and 39 give 38 whichever rows survive.
        lowest = std::min(lowest, record->index);
        std::unique_ptr<SNGSearchObject> row = MakeRow(std::move(record), nullptr);
        if (!row)
            continue;
        if (!single)
            m_sections[1].rows.push_back(std::move(row));
        else if (!m_resultRow)
            m_resultRow = std::move(row);
    }
    return lowest;
}

void SNGSearchPanel::RemoveRegistered(const TiXmlElement& server)
{
    int friendSeq = 0;
    if (!XmlReadChildInt(&server, "friendsseq", &friendSeq))
        return;
    // The same player can be both the search result and a recommended row, so both places are
    // checked and the search goes on after this one.
    if (m_resultRow && m_resultRow->GetData()->seq == friendSeq) {
        m_resultRow->Release();
        m_resultRow.reset();
    }
    Rows& rows = m_sections[1].rows;
    auto row = std::find_if(rows.begin(), rows.end(), [friendSeq](const std::unique_ptr<SNGSearchObject>& r) {
        return r->GetData()->seq == friendSeq;
    });
    if (row == rows.end())
        return;
    (*row)->Release();
    rows.erase(row);
}

void SNGSearchPanel::RemoveInvited(const TiXmlElement& server)
{
    const char* facebookId = XmlFindChildText(&server, "fbid");
    if (!facebookId)
        return;
    Rows& rows = m_sections[0].rows;
    auto row = std::find_if(rows.begin(), rows.end(), [facebookId](const std::unique_ptr<SNGSearchObject>& r) {
        // Compares text, as facebookId is a string object and not a bare pointer.
        return r->GetData()->facebookId == facebookId;
    });
    if (row == rows.end())
        return;
    // m_inviteRow doesn't own its row, so it has to be cleared before the erase below destroys the
    // object it points to.
    if (row->get() == m_inviteRow) {
        m_inviteRow = nullptr;
        m_inviteRequested = false;
    }
    (*row)->Release();
    rows.erase(row);
}

void SNGSearchPanel::LayoutList()
{
    // Neighbouring rows overlap by one unit. With a frame 60 high the step is 59, so ten rows add
    // 590.
    const int rowStep = Height(m_sprites, CoopRowParts::kFrameAnimation) - 1;
    // Both section labels count even when collapsed, since their headers stay on show for
    // reopening; the strip and the rows count only while expanded.
    int content = 2 * Height(m_sprites, kFirstLabel);
    if (m_sections[0].expanded) {
        content += Height(m_sprites, kInviteStrip);
        content += static_cast<int>(m_sections[0].rows.size()) * rowStep;
    }
    if (m_sections[1].expanded)
        content += static_cast<int>(m_sections[1].rows.size()) * rowStep;
    m_list->SetContentSize(0, content);
}

void SNGSearchPanel::UpdateSoulTimer()
{
    if (!SoulTimerRanOut())
        return;
    CoopPanelSteps::Begin(kSoulScript);
    Send(kSoulRequest);
}

void SNGSearchPanel::UpdateButtons()
{
    if (m_inputButton->IsClicked()) {
        // Opening does nothing if a field exists, so a second click just gives the focus back to
        // it.
        OpenTextField();
        m_textField->Focus_Set(true);
    }
    if (m_searchButton->IsClicked()) {
        // The text is copied before CloseTextField destroys the field that holds it.
        const std::string typed = GetInputText();
        if (!typed.empty())
            m_nickname = typed;
        CloseTextField();
        // Has to follow CloseTextField, which clears this flag; in the other order the click would
        // be lost.
        s_searchRequested = true;
    }
}

// Typed text wins over a remembered nickname; without either the search goes out empty.
void SNGSearchPanel::UpdateRequests()
{
    // Flag and pointer are both cleared as the invitation goes out, so one click sends one
    // request. The row itself stays listed until the reply names its id.
    if (m_inviteRequested) {
        m_inviteRequested = false;
        if (m_inviteRow) {
            CoopPanelSteps::Begin("coop_search_invite_facebookfriends.php")
                ->SetFbId(m_inviteRow->GetData()->facebookId.c_str());
            m_inviteRow = nullptr;
            Send(kInviteRequest);
        }
    }
    // After a click on the search button the field is already gone and m_nickname holds the text;
    // after Return the field is still open and is read here. Closing it clears the flag, so the
    // search isn't sent again on the next update.
    if (s_searchRequested) {
        const std::string typed = GetInputText();
        if (!typed.empty())
            m_nickname = typed;
        CloseTextField();
        CoopPanelSteps::Begin("coop_search_bynickname.php")->SetNickname(m_nickname.c_str());
        Send(kNicknameRequest);
    }
    if (m_resultRow && m_resultRow->IsButtonClicked())
        SendRegistry(m_resultRow->GetData()->seq);
}

void SNGSearchPanel::UpdateSections()
{
    if (m_sections[0].expanded)
        for (std::unique_ptr<SNGSearchObject>& row : m_sections[0].rows)
            row->Update();
    if (m_sections[1].expanded) {
        for (std::unique_ptr<SNGSearchObject>& row : m_sections[1].rows) {
            row->Update();
            if (row->IsButtonClicked())
                SendRegistry(row->GetData()->seq);
        }
    }
    for (Section& section : m_sections) {
        if (!section.header->IsClicked())
            continue;
        // Toggling changes the content height, so the list is measured again and scrolled back to
        // the top, where the old offset can't point past the shorter content.
        section.expanded = !section.expanded;
        LayoutList();
        if (m_list->GetOffset().y != 0)
            m_list->SetOffset(0, 0);
    }
}

void SNGSearchPanel::OpenTextField()
{
    if (m_textField)
        return;
    const VtRect frame = m_inputButton->GetRect();
    m_textField =
        std::make_unique<VtTextField>(kTextKeyboard, kSearchReturnKey, frame.x, frame.y, frame.width, frame.height, 0);
    m_textField->Callback_Set(&SNGSearchPanel::OnTextFieldEvent);
}

// Leaves the field open and untouched; UpdateRequests reads its text and closes it.
void SNGSearchPanel::OnTextFieldEvent(int32_t event)
{
    if (event == VtTextFieldEvent_Return)
        s_searchRequested = true;
}

// Also drops a pending search, so code that wants one must raise the flag after this call.
void SNGSearchPanel::CloseTextField()
{
    m_textField.reset();
    s_searchRequested = false;
}

// Gives an empty string when no field is open, which callers take as a reason to keep the nickname
// they have.
std::string SNGSearchPanel::GetInputText()
{
    return m_textField ? m_textField->Text_Get() : "";
}

// Keeps the text without searching: closing the field also cancels a Return that no update has
// handled yet.
void SNGSearchPanel::TakeInputText()
{
    if (!m_textField)
        return;
    const std::string typed = GetInputText();
    if (!typed.empty())
        m_nickname = typed;
    CloseTextField();
}

// The first taker wins, in the order text field, scroll bar, list, fixed buttons, result row,
// section rows. While text is being edited, a touch that ends only removes the focus and presses
// nothing.
void SNGSearchPanel::Touch()
{
    if (m_textField && VtTextFieldManager::IsEditing() && VtTouch_GetLastState() == kEnded) {
        m_textField->Focus_Set(false);
        return;
    }
    if (TouchScrollBar())
        return;
    if (m_list->Touch()) {
        // Once the list has taken the touch, row buttons are cleared so that scrolling doesn't end
        // as a click on the row under the finger.
        for (Section& section : m_sections)
            if (section.expanded)
                for (std::unique_ptr<SNGSearchObject>& row : section.rows)
                    row->ClearButton();
        return;
    }
    if (TouchButtons() || (m_resultRow && m_resultRow->Touch()))
        return;
    TouchSections();
}

bool SNGSearchPanel::TouchButtons()
{
    return m_inputButton->Touch() || m_searchButton->Touch() || m_sections[0].header->Touch() ||
           m_sections[1].header->Touch();
}

// A click on an invitee's button makes it the row the next update invites.
bool SNGSearchPanel::TouchSections()
{
    if (m_sections[0].expanded) {
        for (std::unique_ptr<SNGSearchObject>& row : m_sections[0].rows) {
            if (!row->Touch())
                continue;
            if (row->IsButtonClicked()) {
                // The pointer is borrowed from section 0 and is used by the next UpdateRequests;
                // RemoveInvited and Release clear it before its row goes away.
                m_inviteRow = row.get();
                m_inviteRequested = true;
            }
            return true;
        }
    }
    if (m_sections[1].expanded)
        for (std::unique_ptr<SNGSearchObject>& row : m_sections[1].rows)
            if (row->Touch())
                return true;
    return false;
}

// Centre of the view moved left by kListLeftShift: a view at x 100 and 400 wide gives 100 + 200 -
// 10 = 290.
VtPoint SNGSearchPanel::ListOrigin() const
{
    const VtRect view = m_list->GetViewRect();
    return VtPoint::Make(view.x + view.width / 2 - kListLeftShift, view.y);
}

void SNGSearchPanel::Draw()
{
    DrawSearchBox();
    DrawSoul();
    // The drawing point is passed along: each part starts where the one before it ended, so a
    // result row pushes both sections down.
    DrawList([this](VtPoint& at, const VtRect& view) {
        if (m_resultRow)
            at = m_resultRow->Draw(at.x, at.y);
        const int labels[kSections] = {kFirstLabel, kSecondLabel};
        for (int index = 0; index < kSections; ++index)
            at = DrawSection(m_sections[index], labels[index], at, view);
    });
}

void SNGSearchPanel::DrawSearchBox()
{
    m_inputButton->Draw();
    const VtRect input = m_inputButton->GetRect();
    CoopDrawing::Animate(m_sprites, kInputAnimation, input.x + input.width / 2, input.y + input.height / 2);
    m_searchButton->Draw();
    const VtRect box = m_searchButton->GetRect();
    const VtRect face = CoopDrawing::AnimationRect(m_sprites, kSearchFace);
    // Subtracting the face's own offset lines its corner up with the button: a face starting at
    // -20 in a box at 300 is drawn at 320. The pressed picture is the next animation, 35.
    CoopDrawing::Animate(m_sprites, kSearchFace + (m_searchButton->IsDown() ? 1 : 0), box.x - face.x, box.y - face.y);
}

// Buttons are checked for null and reset, so the destructor can go through them again after an
// explicit call. Borrowed m_inviteRow is dropped before the rows it may point to are deleted.
void SNGSearchPanel::Release()
{
    CloseTextField();
    CoopPanelSteps::Close(m_popup);
    m_inviteRow = nullptr;
    m_inviteRequested = false;
    for (std::unique_ptr<ButtonObject>* button :
         {&m_searchButton, &m_inputButton, &m_sections[0].header, &m_sections[1].header}) {
        if (*button)
            (*button)->Release();
        button->reset();
    }
    if (m_resultRow)
        m_resultRow->Release();
    m_resultRow.reset();
    for (Section& section : m_sections) {
        for (std::unique_ptr<SNGSearchObject>& row : section.rows)
            row->Release();
        section.rows.clear();
        section.expanded = true;
    }
    ReleaseList();
    m_nickname.clear();
    m_sprites = nullptr;
    m_pagesRead = 0;
}
