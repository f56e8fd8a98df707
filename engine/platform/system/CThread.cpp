#include "engine/platform/system/CThread.h"

#include <pthread.h>

namespace {

CThread::StartFunction g_startFunction = nullptr;

void* ThreadEntry(void* object)
{
    static_cast<CThread*>(object)->Run();
    return nullptr;
}

} // namespace

int CThread::StartDetached(CThread* thread)
{
    pthread_t handle;
    const int result = pthread_create(&handle, nullptr, ThreadEntry, thread);
    if (result == 0)
        pthread_detach(handle);
    return result;
}

bool CThread::Start(void* /*argument*/)
{
    const StartFunction start = g_startFunction ? g_startFunction : StartDetached;
    if (start(this) != 0) {
        m_running = false;
        return false;
    }
    return true;
}

void CThread::SetStartFunctionForTesting(StartFunction start)
{
    g_startFunction = start;
}
