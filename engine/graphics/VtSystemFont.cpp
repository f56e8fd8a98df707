/*
 * Keeps rendered system-font texts in one list and reuses them between draws. Draw goes through
 * Create, which searches the list with Find and, on a miss, has CreateUnit render a new unit and
 * put it in front. Units made on that path are marked as list-owned, and ReleaseText and
 * ReleaseDrawnTexts free only marked ones, so a unit taken straight from CreateUnit survives both.
 * Walks over the list use the list's own cursor, so they run between Lock and Unlock.
 */
#include "engine/graphics/VtSystemFont.h"

#include "engine/graphics/VtSystemFontUnit.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtLinkedListTemplateP.h"

namespace {

// The list deletes its units when they are removed.
VtLinkedListTemplateP<VtSystemFontUnit>* NewUnitList()
{
    return new VtLinkedListTemplateP<VtSystemFontUnit>(1, true);
}

} // namespace

VtSystemFont* VtSystemFont::GetInstance()
{
    static VtSystemFont* instance = new VtSystemFont();
    return instance;
}

VtSystemFont::VtSystemFont() : m_units(NewUnitList()) {}

VtSystemFontUnit* VtSystemFont::Find(const VtRect& box, double fontSize, int32_t alignment, const char* text,
                                     float strokeWidth)
{
    VtSystemFontUnit* found = nullptr;
    m_units->Lock();
    for (; !m_units->IsEnd() && !found; m_units->Next())
        if (m_units->Current()->IsSame(box, fontSize, alignment, text, strokeWidth))
            found = m_units->Current();
    m_units->Unlock();
    return found;
}

VtSystemFontUnit* VtSystemFont::Create(const VtRect& box, double fontSize, int32_t alignment, const char* text,
                                       float strokeWidth)
{
    // A unit found here keeps its mark as it was: one that a holder got from CreateUnit stays
    // unmarked even when a draw reuses it.
    VtSystemFontUnit* unit = Find(box, fontSize, alignment, text, strokeWidth);
    if (unit)
        return unit;
    unit = CreateUnit(kFontName, box, fontSize, alignment, text, strokeWidth);
    unit->MarkListOwned();
    return unit;
}

void VtSystemFont::Draw(const VtRect& box, double fontSize, int32_t alignment, const char* text, float strokeWidth)
{
    // The position is passed separately because matching ignores x and y, so a reused unit may
    // have been stored with a box at another place.
    Create(box, fontSize, alignment, text, strokeWidth)->Draw(box.x, box.y);
}

VtSystemFontUnit* VtSystemFont::CreateUnit(const char* fontName, const VtRect& box, double fontSize, int32_t alignment,
                                           const char* text, float strokeWidth)
{
    VtSystemFontUnit* unit = new VtSystemFontUnit();
    unit->SetText(text);
    unit->SetFontName(fontName);
    unit->SetRect(box);
    unit->SetFontSize(fontSize);
    unit->SetStrokeWidth(strokeWidth);
    unit->SetAlign(alignment);
    // Rendering comes before the insert, so the list is not locked meanwhile and a search cannot
    // meet a half-set unit.
    unit->Render();
    m_units->Lock();
    m_units->Insert(0, unit);
    m_units->Unlock();
    return unit;
}

void VtSystemFont::Delete(VtSystemFontUnit* unit)
{
    if (!unit) {
        VtDebug_Log("VtSystemFont::Delete() : pSystemFontUnitToDelete is NULL");
        return;
    }
    m_units->Lock();
    m_units->Remove(unit);
    m_units->Unlock();
}

void VtSystemFont::DeleteMatching(const VtRect& box, double fontSize, int32_t alignment, const char* text,
                                  float strokeWidth)
{
    m_units->Lock();
    for (; !m_units->IsEnd(); m_units->Next()) {
        if (m_units->Current()->IsSame(box, fontSize, alignment, text, strokeWidth)) {
            // CreateUnit adds without searching, so equal units can exist; stopping here leaves
            // the others in place.
            m_units->RemoveCurrent();
            break;
        }
    }
    m_units->Unlock();
}

void VtSystemFont::ReleaseText(const VtRect& box, double fontSize, const char* text)
{
    ReleaseDrawnWhere([&](const VtSystemFontUnit& unit) { return unit.IsSameText(box, fontSize, text); });
}

void VtSystemFont::ReleaseDrawnTexts()
{
    ReleaseDrawnWhere([](const VtSystemFontUnit&) { return true; });
}

void VtSystemFont::ReleaseDrawnWhere(const std::function<bool(const VtSystemFontUnit&)>& matches)
{
    m_units->Lock();
    while (!m_units->IsEnd()) {
        const VtSystemFontUnit* unit = m_units->Current();
        // Next is called only for a unit that stays: the loop counts on RemoveCurrent leaving the
        // cursor at the following unit, and a further step would skip it.
        if (unit->IsListOwned() && matches(*unit))
            m_units->RemoveCurrent();
        else
            m_units->Next();
    }
    m_units->Unlock();
}

void VtSystemFont::ReleaseAll()
{
    m_units->Lock();
    // The new list is in place before the old one is unlocked, and the unlock comes before the
    // delete because the mutex belongs to the list being destroyed. Ownership marks are not looked
    // at here.
    VtLinkedListTemplateP<VtSystemFontUnit>* old = m_units;
    m_units = NewUnitList();
    old->Unlock();
    delete old;
}

int VtSystemFont::GetCount() const
{
    return m_units->GetCount();
}

const VtSystemFontUnit* VtSystemFont::GetAt(int index) const
{
    return index >= 0 && index < m_units->GetCount() ? m_units->GetAt(index) : nullptr;
}
