#pragma once
// The report of one purchase to the game server ("salesbuyresult.php") as the purchase
// popups send it: the wait indicator while it is out (at most one, kept under the popup's
// message handle), a resend five game seconds after a failed transfer or an unreadable
// reply, and the server's verdict with the player's new currency totals. Only replies of
// its own request id are taken. The retry time belongs to the popup class, not the report.

#include "game/foundation/requests/RequestParams.h"

#include <string>

struct RXHttpRequest;

class SalesPurchaseReport {
  public:
    static constexpr const char* kScript = "salesbuyresult.php";
    static constexpr double kRetrySeconds = 5.0;

    enum class Poll { Idle, Waiting, Answered };
    // A frame of an offer popup's purchase: Free when nothing is due and the popup goes on;
    // Busy while the report is out or after a store result the popup has nothing to add to;
    // Answered with the report's reply; Paid when the store purchase went through and is
    // reported next; StoreFailed with the store's message shown.
    enum class Step { Free, Busy, Answered, Paid, StoreFailed };

    // The server's answer; the gains are filled in by ApplyTotals.
    struct Answer {
        int ret = 0;
        std::string retmsg;
        int leaf = 0;
        int blue = 0;
        int soul = 0;
        int leafGain = 0;
        int blueGain = 0;
        int soulGain = 0;
    };

    // The sale a paid store purchase completed. A purchase kept from an earlier attempt
    // completes before the one asked for: then `other` is set and the sale is that catalogue
    // entry's (its sales type and price from the currency shop's list when it lists it).
    struct Bought {
        bool other = false;
        int salesType = 0;
        int salesIndex = 0;
        int price = 0;
    };

    // `messageHandle` is the popup's handle of its indicator or message; `retryTime` the
    // popup class's retry time (game-clock seconds, 0 none).
    SalesPurchaseReport(int requestId, int* messageHandle, double* retryTime);

    // Sends the report, replacing an indicator still open under the handle.
    void Send(const RequestParams& params);
    // Idle when no report is out; Answered once with the reply read into `answer`.
    Poll Receive(Answer* answer);
    // The report's reply first, then a finished store purchase, taken as TakeStoreResult
    // does with the popup's message handle for both the indicator and the message.
    Step Update(Answer* answer);

    // Sets the player's leaf, blue and soul to the answer's totals, notes the gains and
    // completes the achievements those totals reach.
    static void ApplyTotals(Answer* answer);
    // Sets the player's leaf, blue and soul to the answer's totals and notes the gains.
    static void ReplaceTotals(Answer* answer);
    // Starts the store purchase of an offer and opens the wait indicator under `handle`; an offer
    // the store does not list gets banner "serv_msg_015" instead.
    static void StartStorePurchase(int salesType, int salesIndex, int price, int* handle);
    // A store result: nothing for none (Busy); else the indicator under `indicator` closed and a
    // banner for a cancelled or unknown purchase (Busy), the store's message under `message`
    // for a failed one (StoreFailed), or Paid.
    static Step TakeStoreResult(int result, int* indicator, int* message);
    // A paid offer: totals applied, the purchase logged with `loggedAmount`, reported to the
    // social network (price in cents) unless of the unreported sales type, the next offer a year off.
    static void SettleOffer(Answer* answer, int salesType, int salesIndex, int price, float loggedAmount);
    // The sale of the last paid store purchase of an offer of `salesType` and `salesIndex`.
    static Bought BoughtFor(int salesType, int salesIndex);
    // A paid purchase of another product than the offer: totals applied and the purchase
    // logged; the offer's own extras are not granted.
    static void SettleOther(Answer* answer, const Bought& bought);
    // The reply to a report of `bought`: the server's message under `message` for a refusal
    // (false); else the purchase settled (SettleOther, or SettleOffer with `price` and
    // `loggedAmount`) and the success message shown (true).
    static bool Settle(Answer* answer, const Bought& bought, int price, float loggedAmount, int* message);
    // Opens the wait indicator under `handle`, closing the popup held there first.
    static void OpenIndicator(int* handle);
    static void ClosePopup(int* handle);
    // The banner of a text key.
    static void ShowBanner(const char* key);
    // A message box with button 11 under `handle`, closing the popup held there first.
    static void ShowMessage(int* handle, const char* text);

  private:
    // False for an unreadable reply.
    static bool Read(const RXHttpRequest& reply, Answer* answer);
    void ScheduleRetry();

    int m_requestId;
    int* m_messageHandle;
    double* m_retryTime;
    RequestParams m_params;
    bool m_waiting = false;
};
