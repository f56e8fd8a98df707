#pragma once
// The game's client for its game server. A screen sends a request by id, URL and
// parameters; the client adds the player's language, starts an enciphered POST and keeps
// a record that the screen polls for every frame. It also uploads a waiting local save
// before the next request ("save_data.php"), counts repeated results of one request for
// the start-up scene's failure watch, and keeps the last request while offline.
// Frame thread; transfer statuses arrive between frames under the frame mutex.

#include "game/foundation/requests/RXHttpDeferredRequest.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class ItemData;
class RequestParams;
class VtHttpDownload;
struct BattleResultRecord;
struct RXHttpRequest;

class RXHttp {
  public:
    static constexpr double kKeepSeconds = 3.0;
    static constexpr int kBannerRepeatCount = 3;
    static constexpr int kOfflineRepeatCount = 50;
    static constexpr int kOfflineButton = 11;

    static RXHttp* GetInstance();
    // The game server's transfer time-out (setting "http_header_timeout", 15 s).
    static int GetTimeoutSeconds();
    virtual ~RXHttp();

    // Null when offline: the request is then kept (only the latest) until the player
    // goes back online.
    VtHttpDownload* Request(int id, const char* url, const RequestParams& params);
    VtHttpDownload* Request(int id, const char* url, const char* params);

    // The oldest finished record not handed out yet, now taken; null when none is ready.
    // Taken records are deleted at the first call three game seconds later.
    RXHttpRequest* TakeResponse();
    RXHttpRequest* TakeResponseById(int id);
    // The reply of request `id`, else the save-data upload sent ahead of it (while `id` is
    // the deferred request); null when neither has come.
    RXHttpRequest* TakeOwnResponse(int id);
    // The oldest finished record of any of these ids, now taken.
    RXHttpRequest* TakeFirstResponseOf(const std::vector<int>& ids);
    // The oldest finished record the test accepts (a screen matching its own transfers), now taken.
    RXHttpRequest* TakeResponseIf(const std::function<bool(const RXHttpRequest&)>& wanted);

    // Holds the request back and uploads the local save first; returns the upload's
    // transfer. Without an own social user the held request goes out directly.
    VtHttpDownload* SaveDataAndRequest(int id, const char* url, const RequestParams& params);
    VtHttpDownload* SaveDataAndRequest(int id, const char* url, const char* params);
    // List fields of the save upload: the key with one value of every pending item (kinds
    // ascending, list order), or of every pending battle result, joined by ".".
    static void AppendItemField(RequestParams* params, const char* name, int (*value)(const ItemData&));
    static void AppendResultField(RequestParams* params, const char* name, int (*value)(const BattleResultRecord&));
    // SaveDataAndRequest while a local save waits to go up, else a plain Request.
    VtHttpDownload* RequestAfterSave(int id, const char* url, const RequestParams& params);
    // The poll of a request sent with RequestAfterSave: its reply, or the upload sent ahead
    // of it when that failed. A finished upload is read here and sends the held request,
    // so the answer is null until that request's reply comes.
    RXHttpRequest* TakeReplyAfterSave(int id);
    // Reads the upload's reply: on success the local save and the pending records go.
    // Either way sends the held request when asked; returns its transfer or null.
    VtHttpDownload* RecvSaveData(RXHttpRequest* record, bool sendHeld);
    VtHttpDownload* SendDeferredRequest();
    // The held request's id, for a screen whose upload failed (-1 before any).
    int GetDeferredRequestId() const { return m_held.id; }
    // The held request's URL and parameters (without the language), for a screen that
    // sends it on its own transfer.
    const char* GetDeferredUrl() const { return m_held.url.c_str(); }
    const RequestParams& GetDeferredParams() const { return m_held.params; }

    // The start-up scene's per-frame failure watch: the "serv_msg_101" banner while one
    // request keeps failing, the offline message above 50 repeats.
    void CheckFailures();
    // Cancels every transfer and forgets every record, the kept and held requests and the
    // failure count; closes the offline message.
    void Clear();

    int GetRepeatCount() const { return m_repeatCount; }
    bool IsOffline() const { return m_offline; }
    // Records held: in flight, ready, or taken and not yet pruned.
    size_t GetRecordCount() const { return m_requests.size(); }
    // True while a started transfer has not delivered its final status.
    bool IsTransferRunning() const;

  private:
    RXHttp() = default;

    static void OnRequestFinished(void* context, int status);
    void OnStatus(RXHttpRequest* record, int status);
    void NoteResult(int id);
    void KeepRequest(int id, const char* url, const RequestParams& params);
    void DropKeptRequest() { m_kept.reset(); }
    RXHttpRequest* Take(const std::function<bool(int)>& wanted);
    void PruneResponses();
    void RetryKeptRequest();
    void GoOffline();
    void ShowFailureBanner();

    std::vector<std::unique_ptr<RXHttpRequest>> m_requests;
    std::unique_ptr<RXHttpDeferredRequest> m_kept;
    int m_lastId = -1;
    int m_repeatCount = 0;
    // The repeat count the banner was last shown for; 0 while none is up.
    int m_bannerCount = 0;
    int m_offlineMessage = -1;
    bool m_offline = false;
    RXHttpDeferredRequest m_held;
};
