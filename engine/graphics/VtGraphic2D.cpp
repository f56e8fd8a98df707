#include "engine/graphics/VtGraphic2D.h"

VtGraphic2D::VtGraphic2D()
    : m_frameBuffer(&m_stateStack), m_stateStack(m_frameBuffer), m_drawer(m_stateStack, m_resourceManager)
{
}

namespace {

VtGraphic2D* g_instance = nullptr;

} // namespace

VtGraphic2D* VtGraphic2D::GetInstance()
{
    if (!g_instance)
        g_instance = new VtGraphic2D();
    return g_instance;
}

void VtGraphic2D::DeleteInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

VtGraphic2D* VtGraphic2D::Instance()
{
    return GetInstance();
}
