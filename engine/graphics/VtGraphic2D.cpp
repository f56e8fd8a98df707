/*
 * Creates the single renderer on demand and deletes it, with g_instance as the only record of it
 * and no lock.
 */
#include "engine/graphics/VtGraphic2D.h"

// The state stack and drawer are not yet constructed when the frame buffer receives them, so its
// constructor must not use them.
VtGraphic2D::VtGraphic2D()
    : m_frameBuffer(m_glState, &m_stateStack, &m_drawer), m_stateStack(m_frameBuffer, m_glState),
      m_drawer(m_stateStack, m_resourceManager, m_glState)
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

VtGraphic2D* VtGraphic2D::Existing()
{
    return g_instance;
}

void VtGraphic2D::DeleteInstance()
{
    // What the renderer deletes must not reach back into it.
    VtGraphic2D* renderer = g_instance;
    g_instance = nullptr;
    delete renderer;
}

VtGraphic2D* VtGraphic2D::Instance()
{
    return GetInstance();
}
