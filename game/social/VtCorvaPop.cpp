#include "game/social/VtCorvaPop.h"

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
