/*
 * Carries deck purchases from the price check to the result, for pages that hold the popup
 * handles. For a slot, OfferSlot opens the offer, ConfirmSlot checks the balance and sends the
 * request, and OnSlotReply applies the answer. TakeVerdict sorts a reply three ways; for a slot, a
 * grant takes the server's numbers, a refusal shows its message, and an unreadable reply applies
 * the purchase on the device and saves it. Nothing is stored here between calls: counts, prices
 * and balances come from the player data.
 */
#include "game/stageselect/deck/DeckPageRequests.h"

#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupHandles.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/store/CurrencyShop.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

constexpr int kFirstPricedSlot = 4;
constexpr int kLastPrice = 3;
constexpr int kBlueTab = 2;
constexpr int kLeafTab = 1;
constexpr int kSlotBuyLogType = 0;
constexpr const char* kSlotScript = "open_deck.php";

void ApplySlot(const TiXmlElement& server)
{
    const int count = XmlGetChildInt(&server, "nCount");
    const int blue = XmlGetChildInt(&server, "nBlue");
    const int leaf = XmlGetChildInt(&server, "nLeaf");
    const PlayerValues* values = Player()->GetPlayerValues();
    // Logged before the balances are set, since the spending is old minus new: 500 leaf before and
    // 380 in the reply log 120.
    GameLogManager::GetInstance()->LogSlotBuy(kSlotBuyLogType, values->blue - blue, values->leaf - leaf, count);
    Player()->SetDeckCount(static_cast<uint8_t>(count));
    Player()->SetBlue(blue);
    Player()->SetLeaf(leaf);
    DeckPageRequests::CheckAchievements({DeckPageRequests::kBlueAchievement, DeckPageRequests::kLeafAchievement});
    SoundManager::GetInstance()->PlaySound(kSoundCoins);
}

} // namespace

std::string DeckPageRequests::ScriptUrl(const char* script)
{
    const char* base = ServerList::GetInstance()->GetRandomServer();
    // A std::string cannot be built from null, so a missing server leaves the bare script name.
    return std::string(base ? base : "") + script;
}

int DeckPageRequests::OpenSlots()
{
    return Player()->GetPlayerValues()->deckCount;
}

void DeckPageRequests::Send(int id, const char* script, const RequestParams& params)
{
    RXHttp::GetInstance()->RequestAfterSave(id, ScriptUrl(script).c_str(), params);
}

void DeckPageRequests::CheckAchievements(std::initializer_list<int> types)
{
    for (int type : types)
        AchievementManager::GetInstance()->FindNewlyCompleted(type);
}

PopupHandle DeckPageRequests::OpenMessage(int param, const char* key, std::initializer_list<int> buttons)
{
    const PopupHandle handle = Popups()->OpenPopup(kPopupMessageBox, param, TextScript::GetInstance()->GetText(key));
    for (int button : buttons)
        Popups()->AddButton(handle, button);
    return handle;
}

PopupHandle DeckPageRequests::OpenWaiting()
{
    return Popups()->OpenPopup(kPopupNetworkIndicator, kWaitParam,
                               TextScript::GetInstance()->GetText("server_connect"));
}

void DeckPageRequests::Close(PopupHandle* handle)
{
    PopupHandles::CloseAndForget(handle);
}

PopupHandle DeckPageRequests::OpenShortage(bool leaf)
{
    // The tab is set when the message opens, so a later OpenShop by whoever handles the button
    // finds it chosen.
    CurrencyShop::SetTab(leaf ? kLeafTab : kBlueTab);
    return OpenMessage(kWaitParam, leaf ? "buy_not_leaf" : "buy_not_blue", {kShopButton, kCloseButton});
}

void DeckPageRequests::HandleShortage(PopupHandle* handle)
{
    if (*handle == -1)
        return;
    if (Popups()->IsButtonClicked(*handle, kCloseButton)) {
        Close(handle);
    } else if (Popups()->IsButtonClicked(*handle, kShopButton)) {
        Close(handle);
        MoneyManager::GetInstance()->OpenShop();
    }
}

// Up to four open slots use entry 0, and seven or more use the last, entry 3. An entry packs both
// results: the top byte is non-zero for leaf and the lower 24 bits are the amount, so 0x010000FA
// means 250 leaf.
int DeckPageRequests::NextSlotPrice(int openSlots, bool* leaf)
{
    const int index = std::clamp(openSlots - kFirstPricedSlot, 0, kLastPrice);
    // Unsigned, so the shift brings in no sign bits.
    const uint32_t price = static_cast<uint32_t>(Player()->GetDeckOpenPrices()[index]);
    *leaf = (price >> 24) != 0;
    return static_cast<int>(price & 0xFFFFFF);
}

PopupHandle DeckPageRequests::OfferSlot()
{
    const PopupHandle handle = Popups()->OpenPopup(kPopupSlotBuy, kMessageParam, "");
    // The tag counts from four open slots: six open slots give tag 2, and fewer than four give 0.
    Popups()->SetPopupTag(handle, std::max(OpenSlots() - kFirstPricedSlot, 0));
    return handle;
}

// The two handles go different ways: a shortage message goes into *shortage with -1 returned,
// while a sent request returns the waiting popup and leaves *shortage alone.
PopupHandle DeckPageRequests::ConfirmSlot(PopupHandle* shortage)
{
    bool leaf = false;
    const int price = NextSlotPrice(OpenSlots(), &leaf);
    const PlayerValues* values = Player()->GetPlayerValues();
    if ((leaf ? values->leaf : values->blue) < price) {
        *shortage = OpenShortage(leaf);
        return -1;
    }
    RequestParams params;
    params.SetInt("seq", Player()->GetUserSeq()).SetInt("nIsDeckOpen", OpenSlots());
    Send(HP_OPEN_DECK, kSlotScript, params);
    return OpenWaiting();
}

// Exactly one callback runs, before this returns. The element belongs to the local document, so a
// callback must not keep the reference.
void DeckPageRequests::TakeVerdict(const RXHttpRequest& reply, const std::function<void()>& unread,
                                   const std::function<void(const TiXmlElement& server)>& granted,
                                   const std::function<void(const TiXmlElement& server)>& refused)
{
    TiXmlDocument document;
    const TiXmlElement* server = reply.ServerElement(&document);
    if (!server)
        unread();
    else if (XmlGetChildInt(server, "bySuccess") == 1)
        granted(*server);
    else
        refused(*server);
}

PopupHandle DeckPageRequests::OnSlotReply(const RXHttpRequest& reply)
{
    PopupHandle message = -1;
    // The lambda can fill a local by reference because TakeVerdict calls it at once; unless the
    // purchase is refused, -1 is returned.
    TakeVerdict(reply, &ApplySlotLocally, &ApplySlot, [&message](const TiXmlElement& server) {
        message = OpenMessage(kMessageParam, XmlGetChildText(&server, "szMessage"), {kShopButton, kCloseButton});
    });
    return message;
}

void DeckPageRequests::ApplySlotLocally()
{
    bool leaf = false;
    const int open = OpenSlots();
    // The price is taken for the old count: with four slots open it is entry 0, and the count then
    // becomes 5.
    const int price = NextSlotPrice(open, &leaf);
    Player()->SetDeckCount(static_cast<uint8_t>(open + 1));
    const PlayerValues* values = Player()->GetPlayerValues();
    if (leaf)
        Player()->SetLeaf(values->leaf - price);
    else
        Player()->SetBlue(values->blue - price);
    CheckAchievements({kBlueAchievement, kLeafAchievement});
    SoundManager::GetInstance()->PlaySound(kSoundCoins);
    Player()->SaveDataFile();
}
