#pragma once
// One text drawn by the platform with a system font into its own texture. Setters mark the
// unit stale; a stale unit renders again before it draws.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"

#include <cstdint>

class VtGraphicTexture2D;

class VtSystemFontUnit {
  public:
    VtSystemFontUnit() = default;
    ~VtSystemFontUnit();
    VtSystemFontUnit(const VtSystemFontUnit&) = delete;
    VtSystemFontUnit& operator=(const VtSystemFontUnit&) = delete;

    void SetText(const char* text);
    void SetFontName(const char* fontName);
    void SetRect(const VtRect& box);
    void SetFontSize(double fontSize);
    void SetStrokeWidth(float strokeWidth);
    void SetAlign(int32_t alignment);

    // Box position and font name do not count.
    bool IsSame(const VtRect& box, double fontSize, int32_t alignment, const char* text, float strokeWidth) const;
    // The same text in a box of that size and that font size, whatever the alignment and stroke.
    bool IsSameText(const VtRect& box, double fontSize, const char* text) const;
    // Kept only by the font's own list (made for a draw), not handed to a holder.
    void MarkListOwned() { m_listOwned = true; }
    bool IsListOwned() const { return m_listOwned; }
    void Render();
    // Draws the box's top-left part of the texture at (x, y), tinted with the font's colour.
    void Draw(double x, double y);

    bool IsReady() const { return m_ready != 0; }
    const char* GetText() const { return m_text; }
    const VtRect& GetRect() const { return m_box; }
    const VtRect& GetTextureRect() const { return m_textureRect; }
    const VtPoint& GetStringSize() const { return m_stringSize; }
    double GetFontSize() const { return m_fontSize; }
    int32_t GetAlign() const { return m_alignment; }
    VtGraphicTexture2D* GetTexture() const { return m_texture; }

  private:
    uint8_t m_ready = 0;
    char* m_text = nullptr;
    char* m_fontName = nullptr;
    VtRect m_box;
    VtRect m_textureRect;
    VtPoint m_stringSize;
    double m_fontSize = 0.0;
    float m_strokeWidth = 0.0f;
    int32_t m_alignment = 0;
    bool m_listOwned = false;
    VtGraphicTexture2D* m_texture = nullptr;
};
