#pragma once
// The engine's HTTP transfer object: GET, text POST or binary POST of one URL at a time.
// Called from the frame thread; the transfer runs on the platform half, and the owner
// learns the outcome through its status callback (0 response accepted, 1 data,
// 2 finished, 3 failed, 4 cancelled, 5 timed out) and by polling.
// Do not delete it while ObjectCanBedeletedByOwner() is false.

class VtHttpDownloadIOS;

typedef void (*VtHttpDownload_Callback)(int status);
typedef void (*VtHttpDownload_CallbackWithCaller)(void* caller, int status);

class VtHttpDownload {
  public:
    VtHttpDownload();
    // Logs when a transfer is still running; the transfer is then abandoned silently.
    virtual ~VtHttpDownload();
    VtHttpDownload(const VtHttpDownload&) = delete;
    VtHttpDownload& operator=(const VtHttpDownload&) = delete;

    bool ObjectCanBedeletedByOwner() const;
    void UserCallback_Set(VtHttpDownload_Callback callback);
    void UserCallback_Set(VtHttpDownload_CallbackWithCaller callback, void* caller);
    void URL_Set(const char* url);
    void URL_Set(const char* url, const char* body);
    void URL_Set(const char* url, const unsigned char* bytes, int length);
    const char* URL_Get() const;
    void TimeoutInterval_Set(int seconds);
    int TimeoutInterval_Get() const;
    void Download_Start();
    void Download_Cancel();
    bool Download_GetFinished() const;
    double Download_GetProgess() const;
    int Buffer_GetTotalBytes() const;
    int Buffer_GetReceivedBytes() const;
    // The HTTP status of the last response, 0 before one arrived.
    int GetHttpStatus() const;
    const unsigned char* Buffer_Get() const;
    void Buffer_Free();
    void URL_Free();

  private:
    VtHttpDownloadIOS* m_pDownloadIOS;
};
