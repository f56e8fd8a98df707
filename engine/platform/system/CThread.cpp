/*
 * Executes Run on a new detached thread. m_running is true from construction, and Start does not
 * set it again after a Stop.
 */
#include "engine/platform/system/CThread.h"

#include <pthread.h>

namespace {

void* ThreadEntry(void* object)
{
    static_cast<CThread*>(object)->Run();
    return nullptr;
}

} // namespace

bool CThread::Start(void* /*argument*/)
{
    pthread_t handle;
    if (pthread_create(&handle, nullptr, ThreadEntry, this) != 0) {
        m_running = false;
        return false;
    }
    pthread_detach(handle);
    return true;
}
