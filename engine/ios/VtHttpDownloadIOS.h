#pragma once
// The platform half of VtHttpDownload: runs one transfer at a time on the platform HTTP
// client. Events arrive through the main-thread queue, which the application runs holding
// the frame mutex, so a frame never sees a half-updated buffer. Each start has a generation; the
// first terminal status wins and anything later of that generation is dropped. Transfers
// keep cookies in the shared cookie store, as the platform's URL loading does.
// Status values: 0 response accepted, 1 data, 2 finished, 3 failed, 4 cancelled,
// 5 timed out.

#include "engine/platform/net/VtHttpDownload.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace port {
struct HttpEvent;
}

class VtHttpDownloadIOS {
  public:
    VtHttpDownloadIOS();
    // Abandons a running transfer without a callback.
    virtual ~VtHttpDownloadIOS();
    VtHttpDownloadIOS(const VtHttpDownloadIOS&) = delete;
    VtHttpDownloadIOS& operator=(const VtHttpDownloadIOS&) = delete;

    // A plain GET: forgets a binary body kept from an earlier POST.
    void URL_Set(const char* url);
    // A text body makes the transfer a POST; bytes of 0x80 and above travel as "?".
    void URL_Set(const char* url, const char* body);
    void URL_Set(const char* url, const unsigned char* bytes, int length);
    const char* URL_Get() const;

    void TimeoutInterval_Set(int seconds) { m_connectTimeout = seconds; }
    int TimeoutInterval_Get() const { return m_connectTimeout; }

    void UserCallback_Set(VtHttpDownload_Callback callback) { m_userCallback = callback; }
    void UserCallback_Set(VtHttpDownload_CallbackWithCaller callback, void* caller);

    // Marks the transfer running at once; the URL and a text body are consumed.
    void Download_Start();
    // Ends with status 4 on the calling thread; nothing of the transfer follows.
    void Download_Cancel();
    bool Download_GetFinished() const;
    double Download_GetProgess() const;

    int Buffer_GetTotalBytes() const { return m_totalBytes; }
    int Buffer_GetReceivedBytes() const { return m_receivedBytes; }
    // The status line of the last response event; 0 until one arrived.
    int GetHttpStatus() const { return m_httpStatus; }
    const unsigned char* Buffer_Get() const;
    void Buffer_Free();

    // Refused (with a log line) while a transfer runs and has not finished.
    void URL_Free();
    bool isReceiving() const { return m_running; }

  private:
    struct Link;

    void OnEvent(const port::HttpEvent& event);
    void OnResponse(const port::HttpEvent& event);
    void OnData(const port::HttpEvent& event);
    void OnFinished();
    void OnFailed(const port::HttpEvent& event);
    void StopWithStatus(int status);
    void DoCallBack(int status);
    void Abandon();

    std::string m_url;
    bool m_hasUrl = false;
    std::string m_postString;
    bool m_hasPostString = false;
    std::vector<unsigned char> m_postData;
    std::string m_currentUrl;

    std::vector<unsigned char> m_receivedBuffer;
    int32_t m_totalBytes = 0;
    int32_t m_receivedBytes = 0;
    int32_t m_connectTimeout = 0;
    int m_httpStatus = 0;

    bool m_running = false;
    uint64_t m_transferId = 0;
    uint64_t m_generation = 0;
    std::shared_ptr<Link> m_link;

    VtHttpDownload_Callback m_userCallback = nullptr;
    VtHttpDownload_CallbackWithCaller m_userCallbackWithCaller = nullptr;
    void* m_pCaller = nullptr;
};
