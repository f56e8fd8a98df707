/*
 * Forwards popup view requests to the platform object and hands view events to the listener, or to
 * the callback without one. One static pointer owns the bridge.
 */
#include "game/social/bridges/VtCorvaPop.h"

#include "engine/ios/VtCorvaPopiOS.h"

#include <optional>
#include <string>

namespace {

VtCorvaPopiOS::Text TextOf(const char* text)
{
    // A null text becomes an empty optional, which stays distinct from an empty string.
    return text ? VtCorvaPopiOS::Text(text) : std::nullopt;
}

std::unique_ptr<VtCorvaPop>& TheCorvaPop()
{
    static std::unique_ptr<VtCorvaPop> instance;
    return instance;
}

} // namespace

VtCorvaPop::VtCorvaPop() : m_platform(std::make_unique<VtCorvaPopiOS>()) {}

VtCorvaPop* VtCorvaPop::GetInstance()
{
    std::unique_ptr<VtCorvaPop>& instance = TheCorvaPop();
    if (!instance)
        instance.reset(new VtCorvaPop());
    return instance.get();
}

void VtCorvaPop::DeleteInstance()
{
    // Earlier GetInstance pointers dangle after this, and a new bridge needs its listener or
    // callback set again.
    TheCorvaPop().reset();
}

void VtCorvaPop::SystemCallback(int code, int a, int b)
{
    if (m_listener)
        m_listener->OnEvent(code, a, nullptr);
    else if (m_callback)
        m_callback(code, a, b);
}

void VtCorvaPop::PopupView_Create(int locationType, const char* userKey, bool willPopup, const char* clientId)
{
    m_platform->createPopupViewWithPLIST_userKey_WillPopup_ClientID(locationType, TextOf(userKey), willPopup,
                                                                    TextOf(clientId));
}
