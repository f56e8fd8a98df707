/*
 * Sends the game's requests, keeps their records until a screen takes the reply, and goes offline
 * when one request keeps failing. Request adds a record, the status callback marks it done, and
 * the Take methods hand it out once. CheckFailures has to be polled: it reads the repeat count
 * that the callback maintains and opens the banner or the offline message. While offline, a new
 * request is only kept, and the message's button sends it.
 */
#include "game/foundation/requests/RXHttp.h"

#include "engine/platform/net/VtHttpDownload.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "port/core/Settings.h"

#include <algorithm>

#include <string>

namespace {

constexpr int kDefaultHeaderTimeout = 15;
constexpr const char* kFailureTextKey = "serv_msg_101";

enum Status { kResponse = 0, kData = 1, kFinished = 2, kTimedOut = 5 };

// Read anew for each request, so a changed setting applies from the next one.
int HeaderTimeout()
{
    return static_cast<int>(port::Settings::GetInt("http_header_timeout", kDefaultHeaderTimeout));
}

} // namespace

int RXHttp::GetTimeoutSeconds()
{
    return HeaderTimeout();
}

RXHttp* RXHttp::GetInstance()
{
    static RXHttp* instance = new RXHttp();
    return instance;
}

RXHttp::~RXHttp() = default;

VtHttpDownload* RXHttp::Request(int id, const char* url, const RequestParams& params)
{
    // The caller gets null here, and only the latest request survives, as each one replaces the
    // one kept before.
    if (m_offline) {
        KeepRequest(id, url, params);
        return nullptr;
    }
    m_requests.push_back(std::make_unique<RXHttpRequest>(id));
    // The callback holds this raw pointer. The record has its own allocation, so the pointer stays
    // good while m_requests grows or loses other records.
    RXHttpRequest* record = m_requests.back().get();
    VtHttpDownload* download = record->download.get();
    download->TimeoutInterval_Set(HeaderTimeout());
    download->UserCallback_Set(&RXHttp::OnRequestFinished, record);
    // The language goes into a copy. A kept request is stored without it and gets the language
    // current when it is finally sent.
    RequestParams sent = params;
    sent.SetInt("language", UserDataManager::GetInstance()->GetOptions()->languageIndex);
    RequestCipher::GetInstance()->StartRequest(download, url ? url : "", sent, true);
    return download;
}

VtHttpDownload* RXHttp::Request(int id, const char* url, const char* params)
{
    return Request(id, url, RequestParams::FromQuery(params));
}

void RXHttp::OnRequestFinished(void* context, int status)
{
    GetInstance()->OnStatus(static_cast<RXHttpRequest*>(context), status);
}

void RXHttp::OnStatus(RXHttpRequest* record, int status)
{
    record->status = status;
    if (status == kData)
        return;
    if (status == kResponse) {
        // A response counts like a failure until the transfer finishes, which resets the streak.
        NoteResult(record->id);
        return;
    }
    // Set for failed transfers too, so the Take methods also return those; the record's status
    // tells them apart.
    record->done = true;
    if (status == kFinished) {
        m_lastId = -1;
        m_repeatCount = 0;
        DropKeptRequest();
    } else if (status <= kTimedOut) {
        NoteResult(record->id);
    }
}

void RXHttp::NoteResult(int id)
{
    // Counts repeats in a row: the first note of an id gives 0, the second 1, the third 2, and a
    // different id starts again at 0.
    if (id == m_lastId) {
        ++m_repeatCount;
        return;
    }
    m_repeatCount = 0;
    m_lastId = id;
}

void RXHttp::KeepRequest(int id, const char* url, const RequestParams& params)
{
    m_kept = std::make_unique<RXHttpDeferredRequest>();
    m_kept->id = id;
    m_kept->url = url ? url : "";
    m_kept->params = params;
}

RXHttpRequest* RXHttp::TakeResponse()
{
    return Take([](int) { return true; });
}

RXHttpRequest* RXHttp::TakeResponseById(int id)
{
    return Take([id](int recordId) { return recordId == id; });
}

RXHttpRequest* RXHttp::TakeOwnResponse(int id)
{
    if (RXHttpRequest* reply = TakeResponseById(id))
        return reply;
    // With no reply under its own id, a caller whose id is the deferred request's gets the reply
    // to the save instead.
    return GetDeferredRequestId() == id ? TakeResponseById(HP_SAVE_DATA) : nullptr;
}

RXHttpRequest* RXHttp::TakeFirstResponseOf(const std::vector<int>& ids)
{
    return Take([&ids](int recordId) { return std::find(ids.begin(), ids.end(), recordId) != ids.end(); });
}

RXHttpRequest* RXHttp::Take(const std::function<bool(int)>& wanted)
{
    return TakeResponseIf([&wanted](const RXHttpRequest& record) { return wanted(record.id); });
}

// Hands out the earliest finished record that fits, and each record once. It stays owned here, so
// the caller may use the pointer only until pruning removes it, at the earliest after
// kKeepSeconds.
RXHttpRequest* RXHttp::TakeResponseIf(const std::function<bool(const RXHttpRequest&)>& wanted)
{
    if (m_requests.empty())
        return nullptr;
    RXHttpRequest* found = nullptr;
    for (const std::unique_ptr<RXHttpRequest>& record : m_requests) {
        if (record->done && !record->taken && wanted(*record)) {
            found = record.get();
            found->taken = true;
            found->keepUntil = TimeManager::GetInstance()->GetTotalTime() + kKeepSeconds;
            break;
        }
    }
    PruneResponses();
    return found;
}

// Replies that were not taken stay, however old; a taken one goes once its time is up and its
// download can be deleted.
void RXHttp::PruneResponses()
{
    const double now = TimeManager::GetInstance()->GetTotalTime();
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        const RXHttpRequest& record = **it;
        if (record.taken && record.keepUntil < now && record.download->ObjectCanBedeletedByOwner())
            it = m_requests.erase(it);
        else
            ++it;
    }
}

VtHttpDownload* RXHttp::SendDeferredRequest()
{
    return Request(m_held.id, m_held.url.c_str(), m_held.params);
}

// The order matters: offline comes first, then the higher limit, then the banner range, where a
// banner opens only if the count has grown since the last one.
void RXHttp::CheckFailures()
{
    if (m_offline) {
        RetryKeptRequest();
        return;
    }
    if (m_repeatCount > kOfflineRepeatCount) {
        GoOffline();
        return;
    }
    if (m_repeatCount < kBannerRepeatCount) {
        m_bannerCount = 0;
        return;
    }
    if (m_repeatCount > m_bannerCount)
        ShowFailureBanner();
}

// Back to the starting state: running transfers lose their records too, and an open offline
// message is closed. An m_offlineMessage of -1 means there is none.
void RXHttp::Clear()
{
    m_requests.clear();
    DropKeptRequest();
    m_held = RXHttpDeferredRequest();
    m_lastId = -1;
    m_repeatCount = 0;
    m_bannerCount = 0;
    if (m_offlineMessage >= 0)
        PopupManager::GetInstance()->ClosePopup(m_offlineMessage);
    m_offlineMessage = -1;
    m_offline = false;
}

void RXHttp::ShowFailureBanner()
{
    PopupManager* popups = PopupManager::GetInstance();
    // Closes the previous banner, along with whatever other popups are open.
    popups->CloseAll();
    popups->OpenPopup(kPopupAutoText, PopupManager::kTextSize, TextScript::GetInstance()->GetText(kFailureTextKey));
    m_bannerCount = m_repeatCount;
}

void RXHttp::GoOffline()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (m_offlineMessage >= 0)
        popups->ClosePopup(m_offlineMessage);
    m_offlineMessage = popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize,
                                         TextScript::GetInstance()->GetText(kFailureTextKey));
    popups->AddButton(m_offlineMessage, kOfflineButton);
    m_offline = true;
    m_bannerCount = 0;
}

void RXHttp::RetryKeptRequest()
{
    if (m_offlineMessage < 0)
        return;
    PopupManager* popups = PopupManager::GetInstance();
    if (!popups->IsButtonClicked(m_offlineMessage, kOfflineButton))
        return;
    popups->ClosePopup(m_offlineMessage);
    m_offlineMessage = -1;
    // Cleared before the request is sent, or Request would just keep it again.
    m_offline = false;
    // m_lastId stays, so another failure of the same id counts as 1 at once.
    m_repeatCount = 0;
    if (!m_kept)
        return;
    // Moved into a local first: Request reads the URL and parameters from this record, which must
    // outlive the call even if m_kept changes meanwhile.
    const std::unique_ptr<RXHttpDeferredRequest> kept = std::move(m_kept);
    Request(kept->id, kept->url.c_str(), kept->params);
}

// A finished reply that waits to be taken does not count as running.
bool RXHttp::IsTransferRunning() const
{
    for (const auto& record : m_requests) {
        if (!record->done)
            return true;
    }
    return false;
}
