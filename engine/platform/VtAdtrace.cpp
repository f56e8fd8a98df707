/*
 * Posts the open report to the main-thread queue, where the attribution client is called; the
 * instance holds no state.
 */
#include "engine/platform/VtAdtrace.h"

#include "port/app/MainThreadQueue.h"
#include "port/clients/AdAttributionClient.h"

VtAdtrace* VtAdtrace::GetInstance()
{
    static VtAdtrace* instance = new VtAdtrace();
    return instance;
}

void VtAdtrace::ReportOpen()
{
    port::MainThreadQueue::Post([] { port::AdAttributionClient::ReportOpen(); });
}
