#include "engine/platform/widgets/VtTextField.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/text/TextScript.h"
#include "game/popups/account/PopupTextField.h"
#include "port/app/MainThreadQueue.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/standins/TextFieldScript.h"
#include "tests/support/app/testbeds/PopupTestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using testsupport::PopupInspector;
using testsupport::PopupTestEnvironment;

// The popup with one nickname field holding `text`, as a screen that adds fields would
// build it.
class NicknamePopup : public PopupTextField {
  public:
    explicit NicknamePopup(const std::string& text)
    {
        FieldRecord record;
        record.position = VtPoint::Make(300, 150);
        record.field = std::make_unique<VtTextField>(0, 300.0, 150.0, 200.0, 30.0, 0);
        record.field->Text_Set(text.c_str());
        m_fields[0] = std::move(record);
    }
};

class TextEntryPopup : public ::testing::Test {
  protected:
    PopupHandle Adopt(PopupTextField* popup)
    {
        const PopupHandle handle = PopupManager::GetInstance()->AdoptPopup(popup, kPopupTextField, 20, "name");
        PopupManager::GetInstance()->AddButton(handle, 11);
        PopupManager::GetInstance()->AddButton(handle, 104);
        env.PassOpening();
        return handle;
    }
    // Clicks the button and lets the manager run its update.
    void Click(PopupHandle handle, int id)
    {
        ASSERT_TRUE(PopupInspector::ClickButton(handle, id));
        env.Frame();
        env.Frame();
    }
    int BannerCount() const
    {
        const std::string text = TextScript::GetInstance()->GetText("create_nickname_length");
        int count = 0;
        for (const testsupport::PopupListing& popup : PopupInspector::List())
            count += popup.type == kPopupAutoText && popup.text == text ? 1 : 0;
        return count;
    }

    testsupport::TextFieldScript fields;
    PopupTestEnvironment env{PopupTestEnvironment::Pixels::Unread};
};

// OK takes a first-field text of 4 to 41 bytes and the manager then closes the popup;
// shorter or longer shows the banner and the popup stays.
TEST_F(TextEntryPopup, OkAcceptsFourToFortyOneCharacters)
{
    const struct {
        size_t length;
        bool accepted;
    } cases[] = {{3, false}, {4, true}, {41, true}, {42, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const PopupHandle handle = Adopt(new NicknamePopup(std::string(c.length, 'n')));
        Click(handle, 11);
        EXPECT_EQ(!c.accepted, PopupInspector::Find(handle).has_value());
        EXPECT_EQ(c.accepted ? 0 : 1, BannerCount());
        PopupManager::GetInstance()->CloseAll();
        env.Frame();
    }
}

// Without a field, OK always shows the banner (once at a time); only the close button ends
// the popup.
TEST_F(TextEntryPopup, WithoutAFieldOnlyCloseEndsIt)
{
    const PopupHandle handle = Adopt(new PopupTextField());
    EXPECT_EQ("", static_cast<PopupTextField*>(PopupManager::GetInstance()->FindPopup(handle))->GetFieldText(0));
    Click(handle, 11);
    Click(handle, 11);
    EXPECT_TRUE(PopupInspector::Find(handle).has_value());
    EXPECT_EQ(1, BannerCount());
    Click(handle, 104);
    EXPECT_FALSE(PopupInspector::Find(handle).has_value());
}

// Closing deletes the fields with the popup.
TEST_F(TextEntryPopup, ClosingRemovesItsFields)
{
    const PopupHandle handle = Adopt(new NicknamePopup("nickname"));
    EXPECT_EQ(1u, fields.Fields().size());
    Click(handle, 11);
    port::MainThreadQueue::RunPending();
    EXPECT_TRUE(fields.Fields().empty());
}

} // namespace
