/*
 * Stores popups in a map by handle, so callers keep a number and not a pointer. Clicks wait in a
 * popup's record from ClickButton until IsButtonClicked takes them out, and calls with a handle
 * that isn't open do nothing.
 */
#include "game/foundation/PopupManager.h"

#include <algorithm>

namespace {

constexpr int kLastPopupType = 50;

bool HasButton(const PopupManager::OpenPopupRecord& popup, int id)
{
    return std::find(popup.buttons.begin(), popup.buttons.end(), id) != popup.buttons.end();
}

} // namespace

PopupManager* PopupManager::GetInstance()
{
    static PopupManager* instance = new PopupManager();
    return instance;
}

PopupHandle PopupManager::OpenPopup(int type, int param, const char* text)
{
    // A refused type uses up no handle; the first accepted popup gets 0, the next 1.
    if (type < 0 || type > kLastPopupType)
        return -1;
    OpenPopupRecord popup;
    popup.type = type;
    popup.param = param;
    popup.text = text ? text : "";
    m_popups[m_nextHandle] = popup;
    return m_nextHandle++;
}

void PopupManager::AddButton(PopupHandle handle, int id)
{
    auto found = m_popups.find(handle);
    if (id != -1 && found != m_popups.end())
        found->second.buttons.push_back(id);
}

bool PopupManager::IsButtonClicked(PopupHandle handle, int id)
{
    auto found = m_popups.find(handle);
    // Erasing reports how many entries went, so the test and the removal are one step and a second
    // call returns false.
    return found != m_popups.end() && found->second.clicked.erase(id) > 0;
}

void PopupManager::ClosePopup(PopupHandle handle)
{
    m_popups.erase(handle);
}

void PopupManager::CloseAll()
{
    m_popups.clear();
}

const PopupManager::OpenPopupRecord* PopupManager::FindOpen(PopupHandle handle) const
{
    auto found = m_popups.find(handle);
    return found != m_popups.end() ? &found->second : nullptr;
}

void PopupManager::ClickButton(PopupHandle handle, int id)
{
    auto found = m_popups.find(handle);
    // Clicks form a set, so pressing a button twice before it is read counts once.
    if (found != m_popups.end() && HasButton(found->second, id))
        found->second.clicked.insert(id);
}
