#include "port/clients/AdAttributionClient.h"

#include "port/clients/CallRecorder.h"

namespace port {

CallRecorder& AdAttributionClient::Recorder()
{
    static CallRecorder recorder("AdAttributionClient");
    return recorder;
}

void AdAttributionClient::ReportOpen()
{
    Recorder().Record("open");
}

} // namespace port
