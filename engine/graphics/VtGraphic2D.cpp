#include "engine/graphics/VtGraphic2D.h"

VtGraphic2D::VtGraphic2D()
    : m_frameBuffer(&m_stateStack), m_stateStack(m_frameBuffer), m_drawer(m_stateStack, m_resourceManager)
{
}

VtGraphic2D* VtGraphic2D::GetInstance()
{
    static VtGraphic2D* instance = new VtGraphic2D();
    return instance;
}

VtGraphic2D* VtGraphic2D::Instance() { return GetInstance(); }
