/*
 * Forwards each call unchanged to one platform-side object. That object is created with the
 * wrapper and deleted with it, so the pointer is valid in every method and is not tested for null.
 * The wrapper keeps no other state: what the getters answer comes from the platform object at the
 * moment of the call.
 */
#include "engine/platform/net/VtHttpDownload.h"

#include "engine/ios/VtHttpDownloadIOS.h"
#include "engine/platform/system/VtDebug.h"

VtHttpDownload::VtHttpDownload() : m_pDownloadIOS(new VtHttpDownloadIOS()) {}

VtHttpDownload::~VtHttpDownload()
{
    // Asked before the delete below, because the answer comes from the platform object. The log
    // line does not stop the destruction, so an owner has to test the condition itself before
    // deleting.
    if (!ObjectCanBedeletedByOwner())
        VtDebug_Log(
            "ERROR!!! VtHttpDownload object can not deleted!!! Check VtHttpDownload::ObjectCanBedeletedByOwner");
    delete m_pDownloadIOS;
}

bool VtHttpDownload::ObjectCanBedeletedByOwner() const
{
    // The wrapper may be deleted only while the platform half does not report that it is
    // receiving.
    return !m_pDownloadIOS->isReceiving();
}
void VtHttpDownload::UserCallback_Set(VtHttpDownload_Callback callback)
{
    m_pDownloadIOS->UserCallback_Set(callback);
}
void VtHttpDownload::UserCallback_Set(VtHttpDownload_CallbackWithCaller callback, void* caller)
{
    m_pDownloadIOS->UserCallback_Set(callback, caller);
}
void VtHttpDownload::URL_Set(const char* url)
{
    m_pDownloadIOS->URL_Set(url);
}
void VtHttpDownload::URL_Set(const char* url, const char* body)
{
    m_pDownloadIOS->URL_Set(url, body);
}
void VtHttpDownload::URL_Set(const char* url, const unsigned char* bytes, int length)
{
    m_pDownloadIOS->URL_Set(url, bytes, length);
}
const char* VtHttpDownload::URL_Get() const
{
    return m_pDownloadIOS->URL_Get();
}
void VtHttpDownload::TimeoutInterval_Set(int seconds)
{
    m_pDownloadIOS->TimeoutInterval_Set(seconds);
}
int VtHttpDownload::TimeoutInterval_Get() const
{
    return m_pDownloadIOS->TimeoutInterval_Get();
}
void VtHttpDownload::Download_Start()
{
    m_pDownloadIOS->Download_Start();
}
void VtHttpDownload::Download_Cancel()
{
    m_pDownloadIOS->Download_Cancel();
}
bool VtHttpDownload::Download_GetFinished() const
{
    return m_pDownloadIOS->Download_GetFinished();
}
double VtHttpDownload::Download_GetProgess() const
{
    return m_pDownloadIOS->Download_GetProgess();
}
int VtHttpDownload::Buffer_GetTotalBytes() const
{
    return m_pDownloadIOS->Buffer_GetTotalBytes();
}
int VtHttpDownload::Buffer_GetReceivedBytes() const
{
    return m_pDownloadIOS->Buffer_GetReceivedBytes();
}
int VtHttpDownload::GetHttpStatus() const
{
    return m_pDownloadIOS->GetHttpStatus();
}
const unsigned char* VtHttpDownload::Buffer_Get() const
{
    return m_pDownloadIOS->Buffer_Get();
}
void VtHttpDownload::Buffer_Free()
{
    m_pDownloadIOS->Buffer_Free();
}
void VtHttpDownload::URL_Free()
{
    m_pDownloadIOS->URL_Free();
}
