#include "port/graphics/TextRasterizer.h"

namespace port {

TextRasterSize TextRasterizer::Draw(const TextRasterRequest&)
{
    return TextRasterSize();
}

} // namespace port
