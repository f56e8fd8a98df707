/*
 * Runs the reward panel from its request to the click that ends it. Create lays the panel out from
 * the sizes of sprite animations and sends the request; Update then polls until one reply arrives,
 * which fills both the reward and the ranking. m_replyTime is zero until that moment, so it both
 * ends the polling and times the closing of the indicator. Create has to run before Update, Touch
 * or Draw, which use the scroll and the button unchecked. Drawing works its positions out again
 * from m_panel and the same animations, so a changed margin must change in both layout and
 * drawing.
 */
#include "game/coop/SNGResultPanel.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "game/coop/CoopDrawing.h"
#include "game/coop/CoopRequest.h"
#include "game/coop/SNGResultObject.h"
#include "game/coop/SNGResultRecord.h"
#include "game/coop/SNGRewardInfo.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/PlayerValues.h"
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
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/ItemNameColour.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstring>
#include <string>

namespace {

constexpr int kBackground = 20;
constexpr int kHeader = 21;
constexpr int kRewardBox = 22;
constexpr int kSecondBox = 24;
constexpr int kNoticeStrip = 25;
constexpr int kItemRow = 26;
// A symbol number, not an animation number, so sharing 27 with kCollectFace is no clash.
constexpr int kBlueSymbol = 27;
// The idle face; the next animation, 28, is drawn while the button is held.
constexpr int kCollectFace = 27;
constexpr int kLevelSymbol = 29;
constexpr int kIconFrame = 57;
constexpr int kNoticeFontSize = 17;
// Counted from the reply's arrival, so the indicator stays up for a while even when the answer is
// immediate.
constexpr double kIndicatorLinger = 3.0;
constexpr int kTutorialCategory = 14;
constexpr int kTutorialStep = 6;

// The child's number when it exists and has text.
bool ReadInt(const TiXmlElement& parent, const char* name, int32_t* out)
{
    // A missing or empty element leaves *out untouched, so the caller's default survives: without
    // "itemdbseq" the field stays at kNoItem.
    const TiXmlElement* child = parent.FirstChildElement(name);
    if (!child || !child->GetText())
        return false;
    *out = XmlGetChildInt(&parent, name);
    return true;
}

} // namespace

// Defined here because the header only forward-declares the types its unique_ptr members hold.
SNGResultPanel::SNGResultPanel() = default;

SNGResultPanel::~SNGResultPanel()
{
    Release();
    m_rows.clear();
    m_scroll.reset();
    if (m_collectButton)
        m_collectButton->Release();
    m_collectButton.reset();
    m_reward.reset();
    m_nameTween.reset();
    // Strings are raw pointers that belong to StringManager's create and release pair, so
    // resetting members alone would not give them back.
    if (m_notice)
        StringManager::GetInstance()->ReleaseString(m_notice);
    m_notice = nullptr;
    // The panel can go away before a reply came or before the linger ran out; -1 means the
    // indicator is already closed.
    if (m_indicator != -1)
        PopupManager::GetInstance()->ClosePopup(m_indicator);
}

bool SNGResultPanel::Create(SpriteDataManager* sprites, int gameIndex)
{
    // Set before LayOut, which measures everything from these sprites.
    m_sprites = sprites;
    m_iconSprites = SpriteDataManagerAtlas::GetInstance()->Get(kSheetCostume);
    LayOut();
    SendRewardRequest(gameIndex);
    // The handle is kept so that Update or the destructor can close the popup.
    m_indicator =
        PopupManager::GetInstance()->OpenPopup(kPopupNetworkIndicator, PopupManager::kTextSize, Text("server_connect"));
    const VtRect strip = CoopDrawing::AnimationRect(m_sprites, kNoticeStrip);
    m_notice = StringManager::GetInstance()->CreateString(VtRect::Make(0, 0, strip.width, strip.height),
                                                          Text("sng_result_notice"), kLeftAligned, kWhite,
                                                          kNoticeFontSize, 0.0f, true);
    return true;
}

void SNGResultPanel::LayOut()
{
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect background = CoopDrawing::AnimationRect(m_sprites, kBackground);
    // An animation's x and y are offsets from its anchor to its top left corner. With a screen
    // 1280 wide and a background at x -400, the panel's left edge is 640 - 400 = 240.
    m_panel = VtRect::Make(screen.width / 2 + background.x, screen.height / 2 + background.y, background.width,
                           background.height);
    const VtRect header = CoopDrawing::AnimationRect(m_sprites, kHeader);
    // The 60 is a margin of 30 above the header and 30 below the list. A panel 600 high with a
    // header of 40 gives a view that starts 70 down and is 500 high, ending 30 short of the
    // bottom.
    m_listView =
        VtRect::Make(m_panel.x + 30, m_panel.y + header.height + 30, header.width, m_panel.height - header.height - 60);
    m_scroll = std::make_unique<Scroll>();
    m_scroll->Init(m_listView.x, m_listView.y, m_listView.width, m_listView.height, 0, 0, kScrollSpeed, true);
    const VtRect face = CoopDrawing::AnimationRect(m_sprites, kCollectFace);
    const VtRect box = CoopDrawing::AnimationRect(m_sprites, kRewardBox);
    const VtRect second = CoopDrawing::AnimationRect(m_sprites, kSecondBox);
    m_collectButton = std::make_unique<ButtonObject>();
    // Shares its left edge with the reward column and sits directly under the two stacked boxes.
    m_collectButton->Create(m_panel.x + m_panel.width - box.width - 30, m_panel.y + 30 + box.height + second.height,
                            face.width, face.height, true);
    // Needs m_panel and m_listView, so it comes last.
    LayoutScrollBar();
}

// The bar's centre line lies midway between the list's header and the reward column.
void SNGResultPanel::LayoutScrollBar()
{
    const VtRect header = CoopDrawing::AnimationRect(m_sprites, kHeader);
    const VtRect box = CoopDrawing::AnimationRect(m_sprites, kRewardBox);
    const VtRect bar = CoopDrawing::AnimationRect(m_sprites, CoopScrollBar::kBarAnimation);
    const VtRect knob = CoopDrawing::AnimationRect(m_sprites, CoopScrollBar::kKnobAnimation);
    const int left = static_cast<int>(m_panel.x + header.width + 30);
    const int right = static_cast<int>(m_panel.x + m_panel.width - box.width - 30);
    // With the panel at x 100 and 900 wide, a header of 500 and a box of 300, the gap runs from
    // 630 to 670 and the centre is 650.
    const double centre = (left + right) / 2.0;
    // The track is the range of the knob's position, not the bar itself: it starts half a knob
    // lower and is one knob shorter, so the knob stays within the bar at both ends. A bar of 400
    // with a knob of 40 gives a track 360 long.
    m_scrollBar.SetTrack(centre - bar.width / 2, m_listView.y + knob.height / 2, bar.width, bar.height - knob.height);
}

void SNGResultPanel::SendRewardRequest(int gameIndex)
{
    CoopRequest* request = CoopRequest::GetInstance();
    request->Begin(ServerList::GetInstance()->GetRandomServer(), "coop_game_reward_complete.php", true);
    request->SetGameIdx(gameIndex);
    // PollReply looks the answer up by this same request id.
    RXHttp::GetInstance()->Request(HP_SNGMODEATTACK_REWARD, request->GetUrl().c_str(), request->GetParamPairs());
}

void SNGResultPanel::Update()
{
    // While no reply has come m_replyTime is zero and the indicator stays open. Setting the handle
    // to -1 keeps it from being closed twice.
    if (m_replyTime > 0.0 && TimeManager::Now() - m_replyTime > kIndicatorLinger && m_indicator != -1) {
        PopupManager::GetInstance()->ClosePopup(m_indicator);
        m_indicator = -1;
    }
    // Polling stops at the first reply, good or bad, so a reward is applied only once.
    if (m_replyTime <= 0.0)
        PollReply();
    m_scrollBar.Follow(*m_scroll);
    m_scroll->Update();
    for (const std::unique_ptr<SNGResultObject>& row : m_rows)
        row->Update();
    if (m_nameTween) {
        m_nameTween->Update();
        // Restarting a finished tween makes a long name pass again and again. After Release there
        // is no name, and the tween is left stopped.
        if (!m_nameTween->IsActive() && m_itemName)
            StartNameTween();
    }
}

void SNGResultPanel::PollReply()
{
    RXHttpRequest* reply = RXHttp::GetInstance()->TakeResponseById(HP_SNGMODEATTACK_REWARD);
    if (!reply)
        return;
    // The lower bound keeps the time above zero even if the clock reads 0; otherwise HasReply
    // would stay false and polling would go on. It is set before the reply is checked, so a failed
    // one counts too.
    m_replyTime = std::max(TimeManager::Now(), 1e-6);
    // Owns the XML tree, so it must live until both Read calls below are done with its elements.
    std::unique_ptr<TiXmlDocument> document = CoopRequest::ReadReply(*reply);
    const TiXmlElement* server = CoopRequest::CheckReply(document.get());
    // On failure nothing is applied and the ranking stays empty, but the collect button still ends
    // the panel.
    if (!server) {
        ShowFailure();
        return;
    }
    ReadReward(*server);
    ReadRanking(*server);
}

void SNGResultPanel::ShowFailure() const
{
    PopupManager::GetInstance()->OpenPopup(kPopupAutoText, PopupManager::kTextSize, Text("serv_msg_101"));
}

void SNGResultPanel::ReadReward(const TiXmlElement& server)
{
    // From here on m_reward is non-null, which is what lets DrawReward show the amount of blue.
    if (!m_reward)
        m_reward = std::make_unique<SNGRewardInfo>();
    SNGRewardInfo& reward = *m_reward;
    ReadInt(server, "gameidx", &reward.gameIndex);
    ReadInt(server, "getblue", &reward.getBlue);
    ReadInt(server, "itemdbseq", &reward.itemDbSeq);
    ReadInt(server, "itemtype", &reward.itemType);
    ReadInt(server, "itemindex", &reward.itemIndex);
    ReadInt(server, "itemgrade", &reward.itemGrade);
    ReadInt(server, "itemopt1", &reward.itemOpt1);
    ReadInt(server, "itemopt2", &reward.itemOpt2);
    ReadInt(server, "itemoptvalue1", &reward.itemOptValue1);
    ReadInt(server, "itemoptvalue2", &reward.itemOptValue2);
    // Remembered separately because the default of 0 looks the same as a reported balance of 0;
    // without it, a reply lacking the element would set the player's blue to 0.
    const bool hasMyBlue = ReadInt(server, "myblue", &reward.myBlue);
    // Comes after the reads above, since AddRewardItem takes its values from m_reward.
    if (reward.itemDbSeq != SNGRewardInfo::kNoItem)
        AddRewardItem();
    if (!hasMyBlue)
        return;
    UserDataManager* player = UserDataManager::GetInstance();
    // The server's total decides. With 100 blue held and 30 gained, a total of 130 is booked as a
    // gain of 30, while a total of 150 replaces the balance.
    if (reward.myBlue == player->GetPlayerValues()->blue + reward.getBlue)
        player->AddBlue(reward.getBlue);
    else
        player->SetBlue(reward.myBlue);
}

// Only an item whose property record exists is added and shown.
void SNGResultPanel::AddRewardItem()
{
    const SNGRewardInfo& reward = *m_reward;
    auto item = std::make_unique<ItemData>();
    // The casts keep only the low bits, so options must lie within 0 to 255 and their values
    // within 16 signed bits; an option of 300 would arrive as 44. When the lookup fails m_item
    // stays null, and no item row is drawn.
    if (!ItemPropertyManager::GetInstance()->GetIemProperty(
            item.get(), reward.itemDbSeq, reward.itemType, reward.itemIndex, reward.itemGrade,
            static_cast<uint8_t>(reward.itemOpt1), static_cast<uint8_t>(reward.itemOpt2),
            static_cast<int16_t>(reward.itemOptValue1), static_cast<int16_t>(reward.itemOptValue2), 0, 0))
        return;
    m_item = std::move(item);
    UserDataManager::GetInstance()->AddItem(*m_item, true);
    MakeItemName();
}

void SNGResultPanel::MakeItemName()
{
    StringManager* strings = StringManager::GetInstance();
    // A throwaway string in a roomy box, made only to learn how large the name is; the lasting one
    // below is cut to that size.
    StringUnit* measure = strings->CreateString(VtRect::Make(0, 0, 1024, 512), m_item->name, kLeftAligned, kWhite,
                                                kNameFontSize, 0.0f, false);
    const VtPoint size = measure ? measure->GetSize() : VtPoint::Make(0, 0);
    if (measure)
        strings->ReleaseString(measure);
    m_itemName = strings->CreateString(VtRect::Make(0, 0, size.x, size.y + 20), m_item->name, kLeftAligned, kWhite,
                                       kNameFontSize, 0.0f, false);
    const VtRect box = CoopDrawing::AnimationRect(m_sprites, kItemRow);
    // The row leaves 10 free on each side. In a row 220 wide a name of 180 fits into 200 and
    // stands still without a tween, while one of 260 scrolls.
    if (size.x <= box.width - 20)
        return;
    m_nameTween = std::make_unique<Tween>();
    StartNameTween();
}

void SNGResultPanel::StartNameTween()
{
    const VtRect box = CoopDrawing::AnimationRect(m_sprites, kItemRow);
    const double width = m_itemName ? m_itemName->GetSize().x : 0.0;
    // Runs from the right edge of the visible strip to one full name width left of it, so the name
    // enters and leaves completely. A strip of 200 and a name of 260 give a path from 200 to -260,
    // 460 in kItemNameSeconds.
    m_nameTween->Start(static_cast<float>(box.width - 20), 0.0f, static_cast<float>(-width), 0.0f,
                       static_cast<float>(kItemNameSeconds), 0);
}

void SNGResultPanel::ReadRanking(const TiXmlElement& server)
{
    for (const TiXmlElement* data = server.FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
        auto record = std::make_unique<SNGResultRecord>();
        record->seq = XmlGetChildInt(data, "seq");
        record->nickname = XmlGetChildText(data, "nickname");
        record->email = XmlGetChildText(data, "email");
        record->exp = XmlGetChildInt(data, "exp");
        record->rate = XmlGetChildInt(data, "rate");
        auto row = std::make_unique<SNGResultObject>();
        row->Init(m_sprites, std::move(record));
        m_rows.push_back(std::move(row));
    }
    // Stable, so equal rates keep the order of the reply, and ranks are handed out only
    // afterwards. Rates 40, 70, 40 give the 70 rank 1, the first 40 rank 2 and the second rank 3;
    // ties do not share a rank.
    std::stable_sort(m_rows.begin(), m_rows.end(), &SNGResultObject::RanksBefore);
    for (size_t index = 0; index < m_rows.size(); ++index)
        m_rows[index]->SetRank(static_cast<int>(index) + 1);
    // The row class draws with its own kRowAnimation, also 23; the two must stay equal for the
    // scroll range to fit. Twelve rows of 50 make a content height of 600, and an empty ranking
    // makes 0.
    const double rowHeight = CoopDrawing::AnimationRect(m_sprites, kRowAnimation).height;
    m_scroll->SetContentSize(0, static_cast<double>(m_rows.size()) * rowHeight);
}

void SNGResultPanel::Touch()
{
    // The first to take the touch keeps it: button, then scroll bar, then list.
    if (m_collectButton->Touch() || TouchScrollBar())
        return;
    m_scroll->Touch();
}

bool SNGResultPanel::TouchScrollBar()
{
    const VtRect knob = CoopDrawing::AnimationRect(m_sprites, CoopScrollBar::kKnobAnimation);
    // Content exactly as high as the view still counts as scrolling.
    const bool scrolls = m_scroll->GetViewRect().height <= m_scroll->GetContentSize().y;
    return m_scrollBar.Touch(m_scroll.get(), knob.height, 0.0, scrolls);
}

bool SNGResultPanel::IsFinished()
{
    // Does not wait for the reply, so a click can end the panel before one arrives.
    return m_collectButton && m_collectButton->IsClicked();
}

void SNGResultPanel::Release()
{
    // Gives up only the item and its name; rows, button and notice stay until destruction.
    // Clearing both members lets the destructor call this again.
    if (m_itemName)
        StringManager::GetInstance()->ReleaseString(m_itemName);
    m_itemName = nullptr;
    m_item.reset();
}

double SNGResultPanel::ColumnX() const
{
    // With the panel's right edge at 1000 and a box of 300, the centre is 820 and the column spans
    // 670 to 970, where LayOut puts the button's left edge.
    return m_panel.x + m_panel.width - CoopDrawing::AnimationRect(m_sprites, kRewardBox).width / 2 - 30;
}

void SNGResultPanel::Draw()
{
    const VtRect screen = VtDevice_GetScreenRect();
    // Later calls paint over earlier ones, so the background goes first and the tutorial guide
    // last.
    CoopDrawing::Animate(m_sprites, kBackground, screen.width / 2, screen.height / 2);
    DrawRanking();
    DrawReward();
    DrawScrollBar();
    DrawTutorialGuide();
}

void SNGResultPanel::DrawTutorialGuide() const
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->GetCategory() == kTutorialCategory && tutorial->IsStepActive(kTutorialStep))
        tutorial->DrawCurrentStep(VtPoint::Make(0, 0));
}

void SNGResultPanel::DrawRanking() const
{
    const VtRect header = CoopDrawing::AnimationRect(m_sprites, kHeader);
    const double centreX = m_panel.x + header.width / 2 + 30;
    const double centreY = m_panel.y + header.height / 2 + 30;
    CoopDrawing::Animate(m_sprites, kHeader, centreX, centreY);
    // The clip rectangle is shared drawing state, so it is saved and put back; without the
    // restore, everything drawn later would be cut to the list.
    const VtRect saved = Vtgraphic_ClipRect_Get();
    Vtgraphic_ClipRect_Set(m_listView.x + 4, m_listView.y, m_listView.width, m_listView.height);
    // Without scrolling the first row's top equals m_listView.y, just under the header; an offset
    // of 120 lifts all rows by 120. Each row returns the anchor of the next.
    VtPoint at = VtPoint::Make(centreX, centreY + header.height / 2 - m_scroll->GetOffset().y);
    for (const std::unique_ptr<SNGResultObject>& row : m_rows)
        at = row->Draw(at.x, at.y);
    Vtgraphic_ClipRect_Set(saved.x, saved.y, saved.width, saved.height);
}

void SNGResultPanel::DrawReward() const
{
    const double x = ColumnX();
    const VtRect box = CoopDrawing::AnimationRect(m_sprites, kRewardBox);
    const VtRect second = CoopDrawing::AnimationRect(m_sprites, kSecondBox);
    const VtRect strip = CoopDrawing::AnimationRect(m_sprites, kNoticeStrip);
    const double boxY = m_panel.y + 30 + box.height / 2;
    CoopDrawing::Animate(m_sprites, kRewardBox, x, boxY);
    // The centre of the second box, which touches the first; the blue and item rows are placed
    // from it.
    const double y24 = boxY + box.height / 2 + second.height / 2;
    CoopDrawing::Animate(m_sprites, kSecondBox, x, y24);
    const double stripY = y24 + strip.y - 70;
    CoopDrawing::Animate(m_sprites, kNoticeStrip, x, stripY);
    if (m_notice)
        StringManager::GetInstance()->DrawString(
            VtPoint::Make(x + strip.x, stripY + strip.y + strip.height / 2 - m_notice->GetSize().y / 2), m_notice);
    if (m_reward) {
        const double blueY = y24 - second.height / 4 + 30;
        CoopDrawing::Animate(m_sprites, kNoticeStrip, x, blueY);
        NumberFont* font = NumberFont::GetInstance();
        const float amountWidth = font->MeasureNumber(kDigitFont, m_reward->getBlue, 0).width;
        const VtRect blue = CoopDrawing::SymbolRect(m_sprites, kBlueSymbol);
        // Centres amount, gap and symbol as one group: 50 + 10 + 40 makes 100, so the digits start
        // 50 left of the column's centre.
        const double left = x - (amountWidth + 10 + blue.width) / 2;
        font->DrawNumber(kDigitFont, kLeftAligned, static_cast<float>(left), static_cast<float>(blueY),
                         m_reward->getBlue, NumberFont::kMiddle);
        // Subtracting blue.x puts the symbol's left edge, not its anchor, after the gap.
        if (m_sprites)
            m_sprites->DrawSymbol(kBlueSymbol, left + amountWidth + 10 - blue.x, blueY, 0, 0, 0, 1, 0);
    }
    if (m_item)
        DrawItem(x, y24, second.height);
    m_collectButton->Draw();
    const VtRect button = m_collectButton->GetRect();
    const VtRect face = CoopDrawing::AnimationRect(m_sprites, kCollectFace);
    // Subtracting the face's own offset lays its top left corner on the button's touch rectangle.
    CoopDrawing::Animate(m_sprites, m_collectButton->IsDown() ? kCollectFace + 1 : kCollectFace, button.x - face.x,
                         button.y - face.y);
}

void SNGResultPanel::DrawItem(double x, double y24, double h24) const
{
    const VtRect row = CoopDrawing::AnimationRect(m_sprites, kItemRow);
    const double rowY = y24 + h24 / 4 - 20;
    CoopDrawing::Animate(m_sprites, kItemRow, x, rowY);
    if (m_itemName) {
        const double textLeft = x + row.x + 10;
        const VtRect saved = Vtgraphic_ClipRect_Get();
        // Hides the parts of a scrolling name that lie outside the row's inner strip, the same
        // width less 20 that MakeItemName tests.
        Vtgraphic_ClipRect_Set(textLeft, rowY + row.y, row.width - 20, row.height);
        const double shift = m_nameTween ? m_nameTween->current.x : 0.0;
        StringManager::GetInstance()->DrawStringColor(VtPoint::Make(textLeft + shift, rowY + row.y), m_itemName,
                                                      ItemNameColour::OfGrade(m_item->grade));
        Vtgraphic_ClipRect_Set(saved.x, saved.y, saved.width, saved.height);
    }
    const VtRect frame = CoopDrawing::AnimationRect(m_sprites, kIconFrame);
    const double frameX = x - row.width / 2 + frame.width / 2 + 10;
    const double frameY = y24 + h24 / 4 - 15 - row.height / 4;
    CoopDrawing::Animate(m_sprites, kIconFrame, frameX, frameY);
    DrawItemIcon(frameX, frameY, frame);
    const VtRect level = CoopDrawing::SymbolRect(m_sprites, kLevelSymbol);
    const double levelX = frameX + frame.x + frame.width + 10;
    if (m_sprites)
        m_sprites->DrawSymbol(kLevelSymbol, levelX - level.x, frameY, 0, 0, 0, 1, 0);
    NumberFont::GetInstance()->DrawNumber(kDigitFont, kLeftAligned, static_cast<float>(levelX + level.width),
                                          static_cast<float>(frameY), m_item->itemLevel, NumberFont::kMiddle);
}

void SNGResultPanel::DrawItemIcon(double x, double y, const VtRect& frame) const
{
    const VtRect icon = CoopDrawing::SymbolRect(m_iconSprites, m_item->costumeSymbol);
    double w = icon.width;
    double h = icon.height;
    double scale = 1.0;
    // The longer side decides, and a square icon takes the second branch. An icon of 120 by 80 in
    // a frame of 60 gets scale 0.5 and, with the extra 0.9 as a margin, becomes 54 by 36. One that
    // fits keeps its full size without that margin.
    if (h > w && h > frame.height)
        scale = frame.height / h;
    else if (w >= h && w > frame.width)
        scale = frame.width / w;
    if (scale < 1.0) {
        w = static_cast<int>(w * scale * 0.9);
        h = static_cast<int>(h * scale * 0.9);
    }
    // Must precede the divisions by the icon's size below.
    if (!m_iconSprites || icon.width <= 0 || icon.height <= 0)
        return;
    // Half sizes are cut to whole pixels and the drawn scale is derived from them: a width of 55
    // gives a half of 27 and is drawn 54 wide. The icon's offset is scaled likewise, so it stays
    // centred on x and y.
    const int halfW = static_cast<int>(w / 2);
    const int halfH = static_cast<int>(h / 2);
    m_iconSprites->DrawSymbolScaled(m_item->costumeSymbol, x - halfW - icon.x * (2.0 * halfW / icon.width),
                                    y - halfH - icon.y * (2.0 * halfH / icon.height), 0, 0, 0, 2.0 * halfW / icon.width,
                                    2.0 * halfH / icon.height, 1, 0);
}

void SNGResultPanel::DrawScrollBar() const
{
    const VtRect bar = CoopDrawing::AnimationRect(m_sprites, CoopScrollBar::kBarAnimation);
    const VtRect knob = CoopDrawing::AnimationRect(m_sprites, CoopScrollBar::kKnobAnimation);
    const VtRect& track = m_scrollBar.GetTrack();
    const double barX = track.x - bar.x;
    // Takes back the half knob that LayoutScrollBar added to the track, so the bar's top meets the
    // top of the list.
    CoopDrawing::Animate(m_sprites, CoopScrollBar::kBarAnimation, barX, track.y - knob.height / 2 - bar.y);
    CoopDrawing::Animate(m_sprites, CoopScrollBar::kKnobAnimation, barX, track.y + m_scrollBar.GetKnobY());
}
