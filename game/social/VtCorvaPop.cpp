/*
 * Passes view events to the listener or else the callback, and answers every view request with a
 * closed event.
 */
#include "game/social/VtCorvaPop.h"

#include "port/app/MainThreadQueue.h"

namespace {

constexpr int kViewClosed = 1;

} // namespace

VtCorvaPop* VtCorvaPop::GetInstance()
{
    static VtCorvaPop* instance = new VtCorvaPop();
    return instance;
}

void VtCorvaPop::SystemCallback(int code, int a, int b)
{
    if (m_listener)
        m_listener->OnEvent(code, a, nullptr);
    else if (m_callback)
        m_callback(code, a, b);
}

void VtCorvaPop::PopupView_Create(int /*location*/, const char* /*userKey*/, bool /*willPopup*/, int /*clientId*/)
{
    // Posted, not called directly, so PopupView_Create returns before the event arrives.
    port::MainThreadQueue::Post([] { GetInstance()->SystemCallback(kViewClosed, 0, 0); });
}
