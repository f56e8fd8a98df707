#pragma once
// A message popup meant to carry text fields for a nickname (popup type 2). Its OK button
// accepts the first field's text only at 4 to 41 bytes and otherwise shows the
// "create_nickname_length" banner; OK with an accepted text or the close button finishes
// it, and the popup manager closes it then.

#include "engine/platform/system/VtPoint.h"
#include "game/foundation/popups/PopupWindow.h"

#include <map>
#include <memory>
#include <string>

class VtTextField;

class PopupTextField : public PopupWindow {
  public:
    static constexpr size_t kShortestText = 4;
    static constexpr size_t kLongestText = 41;

    // One field: where its backdrop is drawn, and the field.
    struct FieldRecord {
        VtPoint position;
        std::unique_ptr<VtTextField> field;
    };

    PopupTextField();
    ~PopupTextField() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override;

    // Empty for an index without a field.
    std::string GetFieldText(int index) const;

  protected:
    // By field index; nothing in the game adds a field yet.
    std::map<int, FieldRecord> m_fields;

  private:
    void AcceptText();
};
