#pragma once
// A text field over the game at a rectangle in logical units, with a copy of its text and
// one callback for its editing events. Created, changed and deleted on the frame thread;
// focus changes and the events run on the main thread between frames. Password fields
// (keyboard type 1 or the secure flag) are never shown in clear.

#include <atomic>
#include <cstdint>
#include <memory>

class VtTextFieldEx;

enum VtTextFieldEvent : int32_t {
    VtTextFieldEvent_Began = 1,
    VtTextFieldEvent_Return = 2,
    VtTextFieldEvent_Ended = 3,
    VtTextFieldEvent_TextChanged = 4,
};

using VtTextFieldCallback = void (*)(int32_t event);

class VtTextField {
  public:
    // Keyboard types: 0 text, 1 password, 2 e-mail, 3 URL, 4 numbers; a flag of 1 takes
    // the keyboard at once. The return key is "done" (9).
    VtTextField(int keyboardType, double x, double y, double width, double height, int becomeFirstResponder);
    // A return-key type above 10 is stored but not applied.
    VtTextField(int keyboardType, int returnKeyType, double x, double y, double width, double height,
                int becomeFirstResponder);
    // A field that has the keyboard resigns before it is removed.
    ~VtTextField();
    VtTextField(const VtTextField&) = delete;
    VtTextField& operator=(const VtTextField&) = delete;

    void Focus_Set(bool focus);
    // The text ("" when empty, never null); valid until the next call.
    const char* Text_Get();
    // Null shows "".
    void Text_Set(const char* text);
    void TextColor_Set(double red, double green, double blue, double alpha);
    // Logical units.
    void FontSize_Set(double size);
    void SecureTextEntry_Set(bool secure);
    void KeyboardType_Set(int type);
    void Callback_Set(VtTextFieldCallback callback) { m_callback = callback; }

    int GetView() const { return m_view; }
    bool IsSecure() const { return m_secure != 0; }
    int GetKeyboardType() const { return m_keyboardType; }
    bool IsEditable() const { return m_editable != 0; }
    int MaximumInputSize_Get() const;
    int GetReturnKeyType() const { return m_returnKeyType; }
    VtTextFieldEx* Platform() const { return m_pPlatform.get(); }

    // The platform half: hands an event to the callback.
    void Event_Deliver(int32_t event) const;

  private:
    void Create(int keyboardType, int returnKeyType, double x, double y, double width, double height,
                int becomeFirstResponder);
    static double HorizontalScale();
    static double VerticalScale();

    std::unique_ptr<VtTextFieldEx> m_pPlatform;
    int m_view = 0;
    char* m_cachedText = nullptr;
    std::atomic<uint8_t> m_secure{0};
    std::atomic<uint8_t> m_editable{1};
    std::atomic<int32_t> m_keyboardType{0};
    int32_t m_returnKeyType = 9;
    std::atomic<VtTextFieldCallback> m_callback{nullptr};
};
