/*
 * Enable records the application id as the call's argument, and a null id as no argument.
 */
#include "port/clients/CrashReportClient.h"

#include "port/clients/CallRecorder.h"

namespace port {

CallRecorder& CrashReportClient::Recorder()
{
    static CallRecorder recorder("CrashReportClient");
    return recorder;
}

void CrashReportClient::Enable(const char* appId)
{
    Recorder().Record("enable", appId ? appId : "");
}

} // namespace port
