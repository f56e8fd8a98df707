#include "port/clients/FacebookClient.h"

#include "port/clients/CallRecorder.h"

namespace port {

CallRecorder& FacebookClient::Recorder()
{
    static CallRecorder recorder("FacebookClient");
    return recorder;
}

void FacebookClient::PublishInstall(const char* appId)
{
    Recorder().Record("publishInstall", appId ? appId : "");
}

void FacebookClient::ActiveSessionDidBecomeActive()
{
    Recorder().Record("handleDidBecomeActive");
}

bool FacebookClient::ActiveSessionHandleOpenUrl(const char* url)
{
    Recorder().Record("handleOpenURL", url ? url : "");
    return false;
}

void FacebookClient::CloseActiveSession()
{
    Recorder().Record("close");
}

} // namespace port
