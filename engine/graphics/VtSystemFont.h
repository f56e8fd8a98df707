#pragma once
// The system-font text renderer: every text it drew stays in a list, so a request with the
// same box size, font size, alignment, text and stroke reuses its unit. The list has its
// own mutex, which is not held while a texture is rendered.

#include "engine/graphics/VtGraphic_Color.h"
#include "engine/platform/system/VtRect.h"

#include <cstdint>
#include <functional>

class VtSystemFontUnit;
template <typename T> class VtLinkedListTemplateP;

class VtSystemFont {
  public:
    static constexpr const char* kFontName = "Helvetica";

    static VtSystemFont* GetInstance();

    void SetColor(const VtGraphic_Color& color) { m_color = color; }
    VtGraphic_Color GetColor() const { return m_color; }

    // The matching unit, else a new one that only the list keeps.
    VtSystemFontUnit* Create(const VtRect& box, double fontSize, int32_t alignment, const char* text,
                             float strokeWidth);
    // Finds or creates the unit and draws it at the box's position.
    void Draw(const VtRect& box, double fontSize, int32_t alignment, const char* text, float strokeWidth);
    // A new unit at the front of the list, rendered at once.
    VtSystemFontUnit* CreateUnit(const char* fontName, const VtRect& box, double fontSize, int32_t alignment,
                                 const char* text, float strokeWidth);
    // Frees a unit of the list; one that is not in it is ignored.
    void Delete(VtSystemFontUnit* unit);
    // Frees the first matching unit.
    void DeleteMatching(const VtRect& box, double fontSize, int32_t alignment, const char* text, float strokeWidth);
    // Frees the list's own renderings of the text in a box of that size at that font size;
    // units handed out by CreateUnit stay with their holders.
    void ReleaseText(const VtRect& box, double fontSize, const char* text);
    // Frees every rendering the list made for a draw; units handed out by CreateUnit stay with
    // their holders.
    void ReleaseDrawnTexts();
    void ReleaseAll();

    int GetCount() const;
    // The unit at that place of the list, newest first; null past its end.
    const VtSystemFontUnit* GetAt(int index) const;

  private:
    VtSystemFont();

    VtSystemFontUnit* Find(const VtRect& box, double fontSize, int32_t alignment, const char* text, float strokeWidth);
    // Frees the list's own renderings that `matches`; units handed to holders stay.
    void ReleaseDrawnWhere(const std::function<bool(const VtSystemFontUnit&)>& matches);

    VtLinkedListTemplateP<VtSystemFontUnit>* m_units;
    VtGraphic_Color m_color;
};
