#pragma once
// Owns the open popups, each under an integer handle. For now a popup is a record of
// its type, parameter, text and buttons; a click is set with ClickButton (the touch path
// comes with the popup classes). Handles only increase, so a handle kept after its popup
// closed never names another popup.

#include <map>
#include <set>
#include <string>
#include <vector>

typedef int PopupHandle;

class PopupManager {
  public:
    struct OpenPopupRecord {
        int type = 0;
        int param = 0;
        std::string text;
        std::vector<int> buttons;
        std::set<int> clicked;
    };

    static PopupManager* GetInstance();

    // Types 0 to 50; -1 when nothing opened.
    PopupHandle OpenPopup(int type, int param, const char* text);
    // Id -1 is ignored.
    void AddButton(PopupHandle handle, int id);
    // Consumes the click.
    bool IsButtonClicked(PopupHandle handle, int id);
    void ClosePopup(PopupHandle handle);
    void CloseAll();
    int GetCount() const { return static_cast<int>(m_popups.size()); }

    // The open popup under the handle, or null.
    const OpenPopupRecord* FindOpen(PopupHandle handle) const;
    // Presses a button the popup has.
    void ClickButton(PopupHandle handle, int id);

  private:
    PopupManager() = default;

    std::map<PopupHandle, OpenPopupRecord> m_popups;
    PopupHandle m_nextHandle = 0;
};
