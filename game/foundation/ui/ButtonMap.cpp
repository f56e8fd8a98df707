/*
 * Owns its buttons as raw pointers, so code that replaces or drops an entry must delete it too.
 * Touched passes on the latest touch, and Clicked later collects the click it left behind.
 */
#include "game/foundation/ui/ButtonMap.h"

#include "game/foundation/ui/ButtonObject.h"

ButtonMap::~ButtonMap()
{
    Release();
}

void ButtonMap::Add(int id, double x, double y, double width, double height)
{
    // A new id gets a null slot, on which delete does nothing; for a known id the old button is
    // freed, so pointers from an earlier Find go stale.
    ButtonObject*& button = m_buttons[id];
    delete button;
    button = new ButtonObject();
    button->Create(x, y, width, height, true);
}

ButtonObject* ButtonMap::Find(int id) const
{
    auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

VtPoint ButtonMap::Draw(int id) const
{
    ButtonObject* button = Find(id);
    button->Draw();
    const VtRect rect = button->GetRect();
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

std::optional<int> ButtonMap::Touched() const
{
    for (const auto& entry : m_buttons) {
        // The search stops at the first taker, so buttons with higher ids do not see this event.
        if (entry.second->Touch())
            return entry.first;
    }
    return std::nullopt;
}

std::optional<int> ButtonMap::Clicked() const
{
    for (const auto& entry : m_buttons) {
        if (entry.second->IsClicked())
            return entry.first;
    }
    return std::nullopt;
}

void ButtonMap::Release()
{
    for (auto& entry : m_buttons) {
        entry.second->Release();
        delete entry.second;
    }
    m_buttons.clear();
}
