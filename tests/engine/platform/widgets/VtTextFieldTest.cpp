/*
 * Drives VtTextField through a scripted text input and checks three things: the field's text, the
 * overlay it shows, and the event numbers it reports. A test taps, types or changes focus, then
 * calls Pump to run the queued main-thread tasks before it reads g_events. The expected lists give
 * the numbers their meaning here: 1 when editing begins, 4 for each change of text by the user, 2
 * for Return and 3 when focus is taken away. The last test stands apart from the fixture and
 * checks which lock is held during delivery.
 */
#include "engine/platform/widgets/VtTextField.h"

#include "engine/ios/VtTextFieldEx.h"
#include "engine/platform/widgets/VtTextFieldManager.h"
#include "engine/scene/VantrelSceneManager.h"
#include "port/app/MainThreadQueue.h"
#include "tests/support/app/LaunchedApp.h"
#include "tests/support/app/standins/TextFieldScript.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The callback receives only the event number, so the recorder needs a place outside the fixture
// object.
std::vector<int32_t> g_events;

void RecordEvent(int32_t event)
{
    g_events.push_back(event);
}

class TextField : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each test, but g_events outlives it and would carry events
    // over.
    TextField() { g_events.clear(); }

    static void Pump() { port::MainThreadQueue::RunPending(); }

    // A field with the recording callback.
    static std::unique_ptr<VtTextField> Make(int keyboardType)
    {
        std::unique_ptr<VtTextField> field(new VtTextField(keyboardType, 100, 50, 200, 30, 0));
        field->Callback_Set(RecordEvent);
        return field;
    }

    // Belongs to the fixture, so it is ready before a test body makes a field and outlives the
    // fields held there.
    testsupport::TextFieldScript script;
};

TEST_F(TextField, TextGetIsNeverNullAndSetNullShowsEmpty)
{
    std::unique_ptr<VtTextField> field = Make(0);
    // The pointer is good only until the next Text_Get on this field, so the later checks fetch it
    // again.
    const char* text = field->Text_Get();
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("", text);
    field->Text_Set("hello");
    EXPECT_STREQ("hello", field->Text_Get());
    EXPECT_STREQ("hello", field->Text_Get()) << "each call makes a new copy and frees the last";
    EXPECT_EQ("hello", script.Field(field->GetView()).text);
    field->Text_Set(nullptr);
    EXPECT_STREQ("", field->Text_Get());
    EXPECT_EQ("", script.Field(field->GetView()).text);
    Pump();
    EXPECT_TRUE(g_events.empty()) << "setting the text is no change event";
}

TEST_F(TextField, KeyboardTypes)
{
    // Types 1, 2 and 4 show the mapping: 1 also masks the text, 2 becomes platform keyboard 7 and
    // 4 becomes 2. Types 0, 3 and 9 keep their own number.
    const struct {
        int type;
        int platformKeyboard;
        bool secure;
    } cases[] = {{0, 0, false}, {1, 1, true}, {2, 7, false}, {3, 3, false}, {4, 2, false}, {9, 9, false}};
    for (const auto& c : cases) {
        std::unique_ptr<VtTextField> field = Make(c.type);
        const port::TextFieldOverlay shown = script.Field(field->GetView());
        EXPECT_EQ(c.platformKeyboard, shown.keyboardType) << "type " << c.type;
        EXPECT_EQ(c.secure, shown.secure) << "type " << c.type;
        // The getter returns the number that was passed in, not the mapped one: for type 2 the
        // overlay holds 7 and this gives 2.
        EXPECT_EQ(c.type, field->GetKeyboardType());
        EXPECT_EQ(9, shown.returnKeyType) << "done";
        EXPECT_EQ(1, shown.autocorrection);
        EXPECT_EQ(0, shown.autocapitalization);
    }
    std::unique_ptr<VtTextField> secure = Make(0);
    secure->SecureTextEntry_Set(true);
    secure->KeyboardType_Set(0);
    EXPECT_TRUE(script.Field(secure->GetView()).secure) << "the secure flag holds for plain text";
    EXPECT_TRUE(secure->IsSecure());

    // This constructor takes the return key as its second argument: 4 goes through unchanged,
    // while 11 leaves the default of 9.
    VtTextField customReturn(0, 4, 0, 0, 10, 10, 0);
    EXPECT_EQ(4, script.Field(customReturn.GetView()).returnKeyType);
    VtTextField unknownReturn(0, 11, 0, 0, 10, 10, 0);
    EXPECT_EQ(9, script.Field(unknownReturn.GetView()).returnKeyType) << "above 10 is not applied";
    Pump();
}

TEST_F(TextField, TypingThenReturnEndsWithoutAnEndEvent)
{
    std::unique_ptr<VtTextField> field = Make(0);
    script.Tap(field->GetView());
    script.Type("abc");
    script.Return();
    Pump();
    // One 4 for each of the three letters, then 2 for Return. No 3 follows, although editing is
    // over.
    EXPECT_EQ((std::vector<int32_t>{1, 4, 4, 4, 2}), g_events);
    EXPECT_STREQ("abc", field->Text_Get());
    EXPECT_FALSE(VtTextFieldManager::IsEditing());
    EXPECT_FALSE(script.TextInputActive());
    EXPECT_FALSE(script.Field(field->GetView()).focused);
}

TEST_F(TextField, FocusOffWhileEditingEnds)
{
    std::unique_ptr<VtTextField> field = Make(0);
    field->Focus_Set(true);
    Pump();
    EXPECT_TRUE(VtTextFieldManager::IsEditing());
    EXPECT_TRUE(script.TextInputActive());
    field->Focus_Set(false);
    Pump();
    EXPECT_EQ((std::vector<int32_t>{1, 3}), g_events);
    EXPECT_FALSE(VtTextFieldManager::IsEditing());
    EXPECT_FALSE(script.TextInputActive());

    script.EndEditing();
    Pump();
    EXPECT_EQ(2u, g_events.size()) << "nothing to end";
}

TEST_F(TextField, BackspaceRemovesOneWholeCharacter)
{
    std::unique_ptr<VtTextField> field = Make(0);
    script.Tap(field->GetView());
    // The three characters take one, two and three bytes in UTF-8, so removing a single byte would
    // leave broken text behind.
    script.Type("aé€");
    script.Backspace();
    Pump();
    EXPECT_STREQ("aé", field->Text_Get());
    script.Backspace();
    script.Backspace();
    // Two characters were left, so this third press finds an empty field. That makes three typed
    // and three deleted characters, hence six 4s.
    script.Backspace();
    Pump();
    EXPECT_STREQ("", field->Text_Get());
    EXPECT_EQ((std::vector<int32_t>{1, 4, 4, 4, 4, 4, 4}), g_events) << "deleting from nothing changes nothing";
}

TEST_F(TextField, TheInputLimit)
{
    std::unique_ptr<VtTextField> field = Make(0);
    EXPECT_EQ(-1, field->MaximumInputSize_Get());
    script.Tap(field->GetView());
    const std::string longText(300, 'x');
    script.Type(longText);
    Pump();
    EXPECT_EQ(longText, field->Text_Get()) << "-1 refuses nothing";

    std::unique_ptr<VtTextField> limited = Make(0);
    limited->Platform()->TextFieldMaximumInputSize_Set(3);
    script.Tap(limited->GetView());
    // With a limit of 3 the text stops at "abc". Backspace leaves "ab", which has room for one
    // more, so "z" gives "abz".
    script.Type("abcdef");
    script.Backspace();
    script.Type("z");
    Pump();
    EXPECT_STREQ("abz", limited->Text_Get());
}

TEST_F(TextField, APasswordFieldStaysMasked)
{
    std::unique_ptr<VtTextField> field = Make(1);
    // IsSecure reports only the flag, while the overlay is masked by either the flag or keyboard
    // type 1.
    EXPECT_FALSE(field->IsSecure()) << "keyboard type 1 without the secure flag";
    EXPECT_TRUE(script.Field(field->GetView()).secure);
    script.Tap(field->GetView());
    Pump();
    EXPECT_TRUE(script.Field(field->GetView()).secure) << "editing began";
    script.Type("pw1");
    Pump();
    const port::TextFieldOverlay shown = script.Field(field->GetView());
    EXPECT_TRUE(shown.secure) << "while typing";
    // Three UTF-8 bullets, one for each typed character.
    EXPECT_EQ("\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2", shown.DisplayedText());
    EXPECT_STREQ("pw1", field->Text_Get());

    field->SecureTextEntry_Set(false);
    EXPECT_TRUE(script.Field(field->GetView()).secure) << "a password field is never shown in clear";
    port::TextFieldOverlay plain;
    plain.text = "pw1";
    EXPECT_EQ("pw1", plain.DisplayedText());
}

TEST_F(TextField, DeletingTheFocusedFieldResignsFirst)
{
    std::unique_ptr<VtTextField> field = Make(0);
    // Kept by value, because the view must still be looked up after the field is gone.
    const int view = field->GetView();
    script.Tap(view);
    Pump();
    ASSERT_TRUE(VtTextFieldManager::IsEditing());
    field.reset();
    Pump();
    EXPECT_FALSE(script.TextInputActive());
    EXPECT_FALSE(VtTextFieldManager::IsEditing());
    EXPECT_EQ(0, script.Field(view).id) << "the view is gone";
    EXPECT_EQ((std::vector<int32_t>{1}), g_events) << "a deleted field gets no events";
    EXPECT_EQ(nullptr, VtTextFieldManager::GetInstance()->FindField(view));
}

TEST(TextFieldDelivery, EventsArriveUnderTheFrameMutex)
{
    testsupport::LaunchedApp launched;
    testsupport::TextFieldScript script;
    // Static, because a member function of a local struct cannot use the automatic variables of
    // the function around it. They are reset below because they keep their values when the test is
    // repeated in one process.
    static std::atomic<int> othersRan;
    static std::atomic<bool> ranWhileHeld;
    static int delivered;
    static std::vector<std::thread> others;
    othersRan = 0;
    ranWhileHeld = false;
    delivered = 0;
    others.clear();
    struct Probe {
        static void OnEvent(int32_t)
        {
            // A main-thread delivery asking for the frame mutex from another thread gets it
            // only after the delivery returns.
            others.emplace_back([] { VantrelSceneManager::GetInstance()->RunLocked([] { ++othersRan; }); });
            // Gives the new thread time to take the mutex if it is free.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // The count runs over all deliveries, so a thread started by the first event that gets
            // in before the third is probed also sets the flag. The mutex must therefore stay held
            // across the whole batch.
            if (othersRan > 0)
                ranWhileHeld = true;
            ++delivered;
        }
    };
    VtTextField field(0, 10, 10, 100, 20, 0);
    field.Callback_Set(Probe::OnEvent);
    script.Tap(field.GetView());
    script.Type("a");
    script.Return();
    launched.host.RunPendingMainTasks();
    EXPECT_EQ(3, delivered);
    EXPECT_FALSE(ranWhileHeld);
    // Joined only after the deliveries are over: the threads wait for the mutex, so a join inside
    // OnEvent would deadlock. The checks above are EXPECTs, so this loop is reached even when they
    // fail.
    for (std::thread& other : others)
        other.join();
    EXPECT_EQ(3, othersRan);
}

} // namespace
