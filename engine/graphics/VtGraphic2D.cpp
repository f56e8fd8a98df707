#include "engine/graphics/VtGraphic2D.h"

VtGraphic2D* VtGraphic2D::GetInstance()
{
    static VtGraphic2D* instance = new VtGraphic2D();
    return instance;
}

VtGraphic2D* VtGraphic2D::Instance() { return GetInstance(); }
