#pragma once
// The engine's alert record: a title (optional), a message and up to 10 button titles,
// shown by Start as a platform alert. After the player picks a button the callback gets
// its index (on the main thread, between frames) and the record is emptied.

#include <string>
#include <vector>

class VtAlertViewIOS;

class VtAlertView {
  public:
    static constexpr int kMaxButtons = 10;
    using Callback = void (*)(int buttonIndex);

    // Created on first call, never destroyed.
    static VtAlertView* GetInstance();

    // A null title shows none.
    void Title_Set(const char* title);
    void Message_Set(const char* message);
    // False for a null title or when the record already holds 10 buttons.
    bool Button_Add(const char* title);
    void Callback_Set(Callback callback) { m_callback = callback; }
    void Start();

    bool IsActive() const { return m_active; }
    const char* Title_Get() const { return m_hasTitle ? m_title.c_str() : nullptr; }
    const std::string& Message_Get() const { return m_message; }
    const std::vector<std::string>& Buttons_Get() const { return m_buttons; }
    Callback Callback_Get() const { return m_callback; }

    // The platform half: marks the record shown, then dismissed.
    void Active_Set(bool active) { m_active = active; }
    // Empties the texts and buttons.
    void Clear();

  private:
    VtAlertView();

    VtAlertViewIOS* m_pPlatform;
    bool m_active = false;
    bool m_hasTitle = false;
    std::string m_title;
    std::string m_message;
    std::vector<std::string> m_buttons;
    Callback m_callback = nullptr;
};
