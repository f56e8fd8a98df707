#pragma once
// One rendered text of the cache: a system-font unit or a TrueType unit (white, tinted when
// drawn), its requested colour and a reference count. Deleting it frees no rendered text;
// Release does.

#include "engine/graphics/VtGraphic_Color.h"
#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"

#include <cstdint>

class VtSystemFontUnit;
class VtTrueTypeFontUnit;

class StringUnit {
  public:
    // Takes the manager's current font kind.
    StringUnit();
    virtual ~StringUnit();
    StringUnit(const StringUnit&) = delete;
    StringUnit& operator=(const StringUnit&) = delete;

    // Renders the text; a TrueType failure falls back to the system font (kind 0).
    void Create(const VtRect& box, const char* text, int32_t alignment, const VtGraphic_Color& color, int32_t fontSize,
                float spacing);
    void AddReference() { ++m_referenceCount; }
    // Takes one reference away; frees the rendered text and returns true when none is left or when forced.
    bool Release(bool force);

    // TrueType: the inked bounds; system font: the size the platform drew.
    VtPoint GetSize() const;
    VtRect GetRect() const;
    double GetFontSize() const;
    const char* GetText() const;
    int32_t GetAlign() const;
    bool IsSystemFont() const;
    bool IsTrueType() const;

    const VtGraphic_Color& GetColor() const { return m_color; }
    int32_t GetReferenceCount() const { return m_referenceCount; }
    int32_t GetFontKind() const { return m_fontKind; }
    VtTrueTypeFontUnit* GetTrueTypeUnit() const { return m_trueTypeUnit; }

  private:
    void CreateTrueType(const VtRect& box, const char* text, int32_t alignment, int32_t fontSize);

    VtGraphic_Color m_color = VtGraphic_Color::Make(1.0, 1.0, 1.0);
    VtSystemFontUnit* m_systemFontUnit = nullptr;
    VtTrueTypeFontUnit* m_trueTypeUnit = nullptr;
    int32_t m_referenceCount = 0;
    int32_t m_fontKind = 0;
};
