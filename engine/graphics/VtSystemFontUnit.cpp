/*
 * Renders one text into a texture and draws it in the font's current colour. Each setter clears
 * m_ready, Render rebuilds the texture from the stored values and sets the flag again, and Draw
 * calls Render first when the flag is clear. IsSame and IsSameText compare the stored values with
 * a request.
 */
#include "engine/graphics/VtSystemFontUnit.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/VtSystemFont.h"
#include "engine/graphics/Vtgraphic.h"

#include <cstdlib>
#include <cstring>

namespace {

char* CopyOf(const char* text)
{
    // Null becomes an empty string. The copy comes from strdup, so it has to be released with
    // free, not delete.
    return strdup(text ? text : "");
}

} // namespace

VtSystemFontUnit::~VtSystemFontUnit()
{
    delete m_texture;
    std::free(m_text);
    std::free(m_fontName);
}

void VtSystemFontUnit::SetText(const char* text)
{
    std::free(m_text);
    m_text = CopyOf(text);
    m_ready = 0;
}

void VtSystemFontUnit::SetFontName(const char* fontName)
{
    std::free(m_fontName);
    m_fontName = CopyOf(fontName);
    m_ready = 0;
}

void VtSystemFontUnit::SetRect(const VtRect& box)
{
    m_box = box;
    m_ready = 0;
}

void VtSystemFontUnit::SetFontSize(double fontSize)
{
    m_fontSize = fontSize;
    m_ready = 0;
}

void VtSystemFontUnit::SetStrokeWidth(float strokeWidth)
{
    m_strokeWidth = strokeWidth;
    m_ready = 0;
}

void VtSystemFontUnit::SetAlign(int32_t alignment)
{
    m_alignment = alignment;
    m_ready = 0;
}

bool VtSystemFontUnit::IsSame(const VtRect& box, double fontSize, int32_t alignment, const char* text,
                              float strokeWidth) const
{
    return IsSameText(box, fontSize, text) && m_alignment == alignment && m_strokeWidth == strokeWidth;
}

bool VtSystemFontUnit::IsSameText(const VtRect& box, double fontSize, const char* text) const
{
    // Only the size of the box is read: 100 x 20 at (5, 5) matches 100 x 20 at (80, 0). Numbers
    // must be exactly equal.
    return m_box.width == box.width && m_box.height == box.height && m_fontSize == fontSize &&
           std::strcmp(m_text ? m_text : "", text ? text : "") == 0;
}

void VtSystemFontUnit::Render()
{
    delete m_texture;
    m_texture = new VtGraphicTexture2D();
    m_texture->CreateFromString(m_text, m_fontName, m_box.width, m_box.height, m_alignment, m_fontSize, m_strokeWidth);
    m_stringSize = m_texture->GetStringSize();
    m_ready = 1;
    m_textureRect = VtRect::Make(0, 0, m_texture->GetWidth(), m_texture->GetHeight());
}

void VtSystemFontUnit::Draw(double x, double y)
{
    // The colour is read at draw time and applied as light instead of being rendered into the
    // texture, so a colour change needs no new rendering. The push and pop around it keep the
    // lighting from reaching later draws.
    const VtGraphic_Color color = VtSystemFont::GetInstance()->GetColor();
    if (!m_ready)
        Render();
    Vtgraphic_State_Push();
    VtGraphicStateStack& state = VtGraphic2D::GetInstance()->StateStack();
    state.Lighting_Set(1);
    state.LightColor_Set(color.red, color.green, color.blue);
    m_texture->DrawClipped(x, y, m_box.width, m_box.height);
    Vtgraphic_State_Pop();
}
