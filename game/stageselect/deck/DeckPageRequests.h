#pragma once
// What the deck pages share around their purchases: sending a game-server request (a
// waiting local save goes up first), reading a reply's "server" element, the message
// about missing currency, and the deck-slot purchase ("open_deck.php"), whose open slot
// count is shared by the army and skill decks.

#include "game/foundation/popups/PopupManager.h"

#include <functional>
#include <initializer_list>
#include <string>

class RequestParams;
class TiXmlElement;
struct RXHttpRequest;

class DeckPageRequests {
  public:
    static constexpr int kWaitParam = 20;
    static constexpr int kMessageParam = 24;
    static constexpr int kShopButton = 11;
    static constexpr int kCloseButton = 104;
    // The achievement types a purchase with blue or leaf may complete.
    static constexpr int kBlueAchievement = 3;
    static constexpr int kLeafAchievement = 4;

    // The deck slots the player has opened.
    static int OpenSlots();
    // The script's address on a game server of the list.
    static std::string ScriptUrl(const char* script);
    // Request `id`; behind a "save_data.php" upload when a local save is waiting.
    static void Send(int id, const char* script, const RequestParams& params);
    static void CheckAchievements(std::initializer_list<int> types);

    // A message box with the text of `key` and the buttons, in that order.
    static PopupHandle OpenMessage(int param, const char* key, std::initializer_list<int> buttons);
    // The waiting indicator with "server_connect".
    static PopupHandle OpenWaiting();
    // Closes the popup when open; the handle becomes -1.
    static void Close(PopupHandle* handle);
    // "buy_not_leaf" or "buy_not_blue" with the shop preset to the missing currency.
    static PopupHandle OpenShortage(bool leaf);
    // Button 104 closes the message, button 11 closes it and opens the shop.
    static void HandleShortage(PopupHandle* handle);

    // Price of the next deck slot for an open slot count: amount, and whether it is leaf.
    static int NextSlotPrice(int openSlots, bool* leaf);
    // Opens the slot purchase popup tagged with the price entry it shows.
    static PopupHandle OfferSlot();
    // After the purchase was confirmed: the shortage message when the currency is short
    // (into `shortage`), else the request and its waiting indicator (returned).
    static PopupHandle ConfirmSlot(PopupHandle* shortage);
    // A purchase reply's verdict: `unread` runs when it has no readable "server" element,
    // `granted` when its "bySuccess" is 1, else `refused`.
    static void TakeVerdict(const RXHttpRequest& reply, const std::function<void()>& unread,
                            const std::function<void(const TiXmlElement& server)>& granted,
                            const std::function<void(const TiXmlElement& server)>& refused);
    // Applies a slot purchase reply; a refusal opens its message (returned).
    static PopupHandle OnSlotReply(const RXHttpRequest& reply);
    // The purchase applied on the device and written to the pending player-data file.
    static void ApplySlotLocally();
};
