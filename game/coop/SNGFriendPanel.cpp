/*
 * Keeps the friend rows of four sections and the requests that change them. A click on a row goes
 * through Send, which remembers the request kind; HandleReply later uses that kind to decide
 * whether the answer removes a row, moves one to the friend section or updates the soul values.
 * The sections feed both the drawing and LayoutList, which gives the list its scroll height. Init
 * must come before Update, Draw and Touch, since these use the buttons without a null check. The
 * waiting indicator and the question about more friends share m_indicator, where -1 means neither
 * is open.
 */
#include "game/coop/SNGFriendPanel.h"

#include "game/coop/CoopDrawing.h"
#include "game/coop/CoopPanelSteps.h"
#include "game/coop/CoopRequest.h"
#include "game/coop/CoopRowParts.h"
#include "game/coop/SNGFriendObject.h"
#include "game/coop/SNGSoulInfo.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/Scroll.h"

#include <tinyxml.h>

#include <string>

namespace {

constexpr int kCounterAnimation = 40;
constexpr int kAddMaxFace = 41;
constexpr int kPriceSymbol = 27;
constexpr int kPriceFont = 1;
constexpr double kPriceGap = 6.0;

} // namespace

SNGFriendPanel::SNGFriendPanel() = default;

SNGFriendPanel::~SNGFriendPanel()
{
    Release();
}

bool SNGFriendPanel::Init(const Setup& setup)
{
    // This comes first because the rows need m_sprites and LayoutList needs m_list, and nothing
    // below sets either.
    InitList(setup);
    for (int index = 0; index < kSections; ++index) {
        Section& section = m_sections[index];
        section.expanded = setup.expanded[index];
        const VtRect& rect = setup.headerRects[index];
        section.header = std::make_unique<ButtonObject>();
        section.header->Create(rect.x, rect.y, rect.width, rect.height, true);
        // Each record is copied, so the rows do not depend on the setup after Init. A row that
        // fails to initialise is left out, which lets the other methods use the stored rows
        // without a null check.
        for (const SNGFriendData& record : setup.rows[index])
            if (std::unique_ptr<SNGFriendObject> row = MakeRow(std::make_unique<SNGFriendData>(record)))
                section.rows.push_back(std::move(row));
    }
    const VtRect& add = setup.addMaxRect;
    m_addMaxButton = std::make_unique<ButtonObject>();
    m_addMaxButton->Create(add.x, add.y, add.width, add.height, true);
    m_maxFriends = setup.maxFriends;
    m_addMaxPrice = setup.addMaxPrice;
    // The height depends on the headers, the expanded flags and the row counts, so it is computed
    // once all sections are filled.
    LayoutList();
    if (setup.requestSoul)
        Send(kFirstSoulRequest, kSoulScript, 0, nullptr);
    return true;
}

std::unique_ptr<SNGFriendObject> SNGFriendPanel::MakeRow(std::unique_ptr<SNGFriendData> record) const
{
    auto row = std::make_unique<SNGFriendObject>();
    if (!row->Init(m_sprites, std::move(record), this))
        return nullptr;
    return row;
}

// A new request replaces the kind of one still waiting.
void SNGFriendPanel::Send(int kind, const char* script, int friendSeq, const char* facebookId)
{
    // Only delete and accept use the friend number and only a present uses the Facebook id. Soul
    // requests pass 0 and null, which are not read here.
    CoopRequest* request = CoopPanelSteps::Begin(script);
    if (kind == kDeleteRequest || kind == kAcceptRequest)
        request->SetFriendsSeq(friendSeq);
    else if (kind == kPresentRequest)
        request->SetFbId(facebookId);
    request->Send();
    ShowConnecting();
    // HandleReply takes its kind from this member and not from the reply, so it has to be kept
    // until the answer arrives.
    m_requestKind = kind;
}

void SNGFriendPanel::Update()
{
    // Polling comes before the row buttons are read, so a row taken out by a reply is gone when
    // HandleRowButtons runs in the same update.
    PollReply(m_errorBox);
    UpdateSoulTimer();
    UpdatePopups();
    UpdateScrollBar();
    m_list->Update();
    UpdateHeaders();
    // The question opens only while the shared slot is free. Opening it over a waiting indicator
    // would overwrite the indicator's handle, and it could no longer be closed.
    if (m_addMaxButton->IsClicked() && m_indicator == -1) {
        PopupManager* popups = PopupManager::GetInstance();
        m_indicator =
            popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize, CoopPanelSteps::Text("add_max_friends"));
        popups->AddButton(m_indicator, CoopPanelSteps::kOkButton);
        popups->AddButton(m_indicator, CoopPanelSteps::kCloseButton);
    }
    for (int section = 0; section < kSections; ++section)
        HandleRowButtons(section);
}

void SNGFriendPanel::HandleReply(const TiXmlElement& server)
{
    const char* message = XmlFindChildText(&server, "retmsg");
    int friendSeq = 0;
    // Without a friend number in the reply, a delete or accept changes no row and shows no banner,
    // but the request still counts as finished.
    const bool hasFriend = XmlReadChildInt(&server, "friendsseq", &friendSeq);
    switch (m_requestKind) {
    case kFirstSoulRequest:
    case kSoulRequest:
        ReadSoul(server);
        break;
    case kDeleteRequest:
        // The reply names the friend but not the section, so the sections are tried in order until
        // one gives up a row. The banner appears only if a row was found.
        for (int section = 0; hasFriend && section < kSections; ++section) {
            if (RemoveFriend(friendSeq, section)) {
                CoopPanelSteps::ShowBanner(message);
                break;
            }
        }
        break;
    case kPresentRequest:
        // The soul record may not exist yet; the banner is shown either way.
        if (m_soul) {
            XmlReadChildInt(&server, "soul", &m_soul->soul);
            XmlReadChildInt(&server, "soulbonus", &m_soul->bonus);
        }
        CoopPanelSteps::ShowBanner(message);
        break;
    case kAcceptRequest:
        if (hasFriend)
            AcceptFriend(friendSeq, message);
        break;
    // Any other kind returns before the reset below, so m_requestKind keeps its value.
    default:
        return;
    }
    m_requestKind = kNoRequest;
}

void SNGFriendPanel::ShowConnecting()
{
    CoopPanelSteps::ShowConnecting(m_indicator);
}

void SNGFriendPanel::HideConnecting()
{
    CoopPanelSteps::Close(m_indicator);
}

bool SNGFriendPanel::RemoveFriend(int friendSeq, int section)
{
    Rows& rows = m_sections[section].rows;
    for (auto row = rows.begin(); row != rows.end(); ++row) {
        if ((*row)->GetData()->friendSeq != friendSeq)
            continue;
        (*row)->Release();
        // Erasing invalidates the iterator, so the method returns at once and removes at most one
        // row per call.
        rows.erase(row);
        return true;
    }
    return false;
}

// The first request row of that friend becomes a friend at the end of the friend section.
void SNGFriendPanel::AcceptFriend(int friendSeq, const char* message)
{
    Rows& requests = m_sections[kRequestSection].rows;
    for (auto row = requests.begin(); row != requests.end(); ++row) {
        if ((*row)->GetData()->friendSeq != friendSeq)
            continue;
        // The record is copied before Release, which destroys the row's own. A fresh row is then
        // built because the old one may have two buttons, while a record in the friend state gets
        // one.
        auto record = std::make_unique<SNGFriendData>(*(*row)->GetData());
        record->state = SNGFriendData::kFriend;
        (*row)->Release();
        requests.erase(row);
        if (std::unique_ptr<SNGFriendObject> accepted = MakeRow(std::move(record)))
            m_sections[kFriendSection].rows.push_back(std::move(accepted));
        CoopPanelSteps::ShowBanner(message);
        return;
    }
}

void SNGFriendPanel::LayoutList()
{
    // This is the step by which SNGFriendObject::Draw moves its anchor. With a frame 90 high and a
    // header 40 high, an expanded section of three rows counts 40 + 3 * 89 = 307 and a collapsed
    // one 40.
    const int rowStep = static_cast<int>(CoopRowParts::Frame(m_sprites).height - 1);
    int content = 0;
    for (const Section& section : m_sections) {
        double part = section.header->GetRect().height;
        if (section.expanded)
            part += static_cast<double>(section.rows.size()) * rowStep;
        content += static_cast<int>(part);
    }
    m_list->SetContentSize(0, content);
}

void SNGFriendPanel::UpdateSoulTimer()
{
    if (SoulTimerRanOut())
        Send(kSoulRequest, kSoulScript, 0, nullptr);
}

void SNGFriendPanel::UpdatePopups()
{
    if (CoopPanelSteps::IsClicked(m_indicator, CoopPanelSteps::kOkButton)) {
        CoopPanelSteps::Close(m_indicator);
        ServerList::GetInstance()->IsReady();
    } else if (CoopPanelSteps::IsClicked(m_indicator, CoopPanelSteps::kCloseButton)) {
        CoopPanelSteps::Close(m_indicator);
    }
    // The error box has its own handle, so it can be open together with the indicator or the
    // question, and either button closes it.
    if (CoopPanelSteps::IsClicked(m_errorBox, CoopPanelSteps::kOkButton) ||
        CoopPanelSteps::IsClicked(m_errorBox, CoopPanelSteps::kCloseButton))
        CoopPanelSteps::Close(m_errorBox);
}

// Collapsing any section but the first returns the list to its top.
void SNGFriendPanel::UpdateHeaders()
{
    for (int index = 0; index < kSections; ++index) {
        Section& section = m_sections[index];
        if (!section.header->IsClicked())
            continue;
        section.expanded = !section.expanded;
        // The content height follows the new state before the offset is looked at.
        LayoutList();
        // The test does not look at the new state, so expanding such a section also returns the
        // list to its top. The request section leaves the offset alone.
        if (index != kRequestSection && m_list->GetOffset().y != 0)
            m_list->SetOffset(0, 0);
    }
}

void SNGFriendPanel::HandleRowButtons(int section)
{
    Rows& rows = m_sections[section].rows;
    for (size_t index = 0; index < rows.size(); ++index) {
        SNGFriendObject& row = *rows[index];
        row.Update();
        // Send only starts a request and rows change later in HandleReply, so this reference and
        // the row index stay valid through the loop.
        const SNGFriendData& record = *row.GetData();
        if (row.IsButtonClicked(0)) {
            // The first button gives a soul present in the Facebook section and deletes the friend
            // in the other three.
            if (section == kFacebookSection)
                Send(kPresentRequest, "coop_manage_facebook_friends_soul_present.php", 0, record.facebookId.c_str());
            else
                Send(kDeleteRequest, "coop_manage_friends_delete.php", record.friendSeq, nullptr);
        }
        // Rows with a single button answer false here, so only unflagged requests can be accepted.
        if (row.IsButtonClicked(1))
            Send(kAcceptRequest, "coop_manage_friends_accept.php", record.friendSeq, nullptr);
    }
}

void SNGFriendPanel::Touch()
{
    // The order sets the priority: the scroll bar and list come before the add button, then the
    // headers, then the rows. The first to take the touch ends the search.
    if (TouchScrollBar() || m_list->Touch())
        return;
    if (m_addMaxButton->Touch())
        return;
    for (Section& section : m_sections)
        if (section.header->Touch())
            return;
    TouchRows();
}

// Rows of collapsed sections are offered the touch too.
bool SNGFriendPanel::TouchRows()
{
    for (Section& section : m_sections)
        for (std::unique_ptr<SNGFriendObject>& row : section.rows)
            if (row->Touch())
                return true;
    return false;
}

VtPoint SNGFriendPanel::ListOrigin() const
{
    const VtRect view = m_list->GetViewRect();
    const double counter = CoopDrawing::AnimationRect(m_sprites, kCounterAnimation).height;
    const double addMax = CoopDrawing::AnimationRect(m_sprites, kAddMaxFace).height;
    // The sections start 10 left of the view's centre and below the counter and half the add
    // button. A view at x 20 and 400 wide gives x 210; a panel top of 100 with heights 40 and 30
    // gives y 155.
    return VtPoint::Make(view.x + view.width / 2 - kListLeftShift, m_panelRect.y + counter + addMax / 2);
}

void SNGFriendPanel::Draw()
{
    DrawSoul();
    DrawFriendCount();
    DrawAddMaxButton();
    DrawList([this](VtPoint& at, const VtRect& view) {
        // Each section returns the anchor for the next, so they stack in index order. The labels
        // follow the same order: section 2 uses animation 45.
        for (int index = 0; index < kSections; ++index)
            at = DrawSection(m_sections[index], kFirstLabel + index, at, view);
    });
}

void SNGFriendPanel::DrawFriendCount()
{
    const VtRect counter = CoopDrawing::AnimationRect(m_sprites, kCounterAnimation);
    // Subtracting the animation's own offset puts its corner on the panel's corner: panel x 20 and
    // offset -50 give an anchor of 70. The text is drawn at the same anchor.
    const double x = m_panelRect.x - counter.x;
    const double y = m_panelRect.y - counter.y;
    CoopDrawing::Animate(m_sprites, kCounterAnimation, x, y);
    // The count is the number of rows held in the friend section, so it follows accepts and
    // deletes without another request.
    const std::string text =
        std::to_string(m_sections[kFriendSection].rows.size()) + "/" + std::to_string(m_maxFriends);
    NumberFont::GetInstance()->DrawString(kDigitFont, kCentred, static_cast<float>(x), static_cast<float>(y),
                                          text.c_str(), NumberFont::kMiddle);
}

void SNGFriendPanel::DrawAddMaxButton()
{
    m_addMaxButton->Draw();
    const VtRect box = m_addMaxButton->GetRect();
    const VtRect face = CoopDrawing::AnimationRect(m_sprites, kAddMaxFace);
    // The held face is the animation after the normal one, 42 instead of 41.
    CoopDrawing::Animate(m_sprites, kAddMaxFace + (m_addMaxButton->IsDown() ? 1 : 0), box.x - face.x, box.y - face.y);
    const float priceX = static_cast<float>(box.x + box.width + kPriceGap);
    const float middle = static_cast<float>(box.y + box.height / 2);
    // The price is drawn before its symbol because the returned end position places the symbol,
    // however many digits the price has.
    const float end = NumberFont::GetInstance()->DrawString(kPriceFont, kLeftAligned, priceX, middle,
                                                            std::to_string(m_addMaxPrice).c_str(), NumberFont::kMiddle);
    const VtRect symbol = CoopDrawing::SymbolRect(m_sprites, kPriceSymbol);
    if (m_sprites)
        m_sprites->DrawSymbol(kPriceSymbol, end + kPriceGap - symbol.x, middle, 0, 0, 0, 1, 0);
}

void SNGFriendPanel::Release()
{
    HideConnecting();
    CoopPanelSteps::Close(m_errorBox);
    for (Section& section : m_sections) {
        for (std::unique_ptr<SNGFriendObject>& row : section.rows)
            row->Release();
        section.rows.clear();
        // The header is null if Init never ran or Release already did; the destructor calls
        // Release again.
        if (section.header)
            section.header->Release();
        section.header.reset();
    }
    if (m_addMaxButton)
        m_addMaxButton->Release();
    m_addMaxButton.reset();
    ReleaseList();
}
