/*
 * Drives the popup manager through its public calls and through simulated frames, draws and
 * touches, and checks which popups stay open and which calls reach them. Plain popups are opened
 * by type number; recording popups log their calls under a name and can run a callback from inside
 * one, which is how closing and opening in the middle of a walk is tested. The manager is a
 * singleton, so tests that loop over cases call CloseAll after each one. Handles are the only link
 * to a popup, and a lookup with an old one gives null.
 */
#include "game/foundation/popups/PopupManager.h"

#include "game/foundation/player/ItemData.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/foundation/popups/PopupItemBase.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/items/shop/ItemShopContents.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/recorders/RecordingPopup.h"
#include "tests/support/app/testbeds/PopupTestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A named namespace, so the fixture can carry the class's name as its suite name.
namespace popupmanagertest {

using testsupport::PopupInspector;
using testsupport::PopupTestEnvironment;
using testsupport::RecordingPopup;

// A type that the manager closes by itself once it has finished, unlike a message box.
constexpr int kFinishingBase = 45;
// This type accepts added buttons, but the manager doesn't report clicks on them.
constexpr int kSocial = 23;
constexpr int kWebOffer = 50;

class PopupManager : public testing::Test {
  protected:
    // The leading :: is needed because the fixture has the same name as the class and hides it
    // here and in every test body.
    static ::PopupManager* Popups() { return ::PopupManager::GetInstance(); }
    static PopupHandle Open(int type, const char* text = "") { return Popups()->OpenPopup(type, 20, text); }
    RecordingPopup* Recording(const std::string& name) { return new RecordingPopup(name, m_log); }
    int Count(const std::string& name, RecordingPopup::Call call) const
    {
        return RecordingPopup::Count(*m_log, name, call);
    }

    PopupTestEnvironment m_env;
    // Shared with the recording popups, so their entries can still be counted after the popups
    // have been destroyed.
    std::shared_ptr<RecordingPopup::Log> m_log = std::make_shared<RecordingPopup::Log>();
};

TEST_F(PopupManager, ABannerTextIsShownOnce)
{
    const PopupHandle first = Popups()->OpenPopup(kPopupAutoText, 30, "Saved");
    ASSERT_NE(-1, first);
    // Neither the 30 handed over nor 30 - 1 = 29 is kept: the banner has to report 19.
    EXPECT_EQ(19, PopupInspector::Find(first)->param);
    // The different number doesn't matter; the equal text alone makes the manager refuse the
    // banner and answer -1.
    EXPECT_EQ(-1, Popups()->OpenPopup(kPopupAutoText, 12, "Saved"));
    // Compared byte by byte, against open popups of every type.
    EXPECT_NE(-1, Popups()->OpenPopup(kPopupAutoText, 12, "saved"));
    Open(kPopupMessageBox, "Busy");
    EXPECT_EQ(-1, Popups()->OpenPopup(kPopupAutoText, 12, "Busy"));
    // The three are "Saved", "saved" and the message box; neither refused banner may leave
    // anything behind.
    EXPECT_EQ(3, Popups()->GetCount());
}

TEST_F(PopupManager, SelfClosingPopupsCloseOnePerFrameOldestFirst)
{
    const PopupHandle older = Open(kFinishingBase);
    const PopupHandle window = Open(kPopupMessageBox);
    const PopupHandle newer = Open(kFinishingBase);
    // All three are finished before the first frame, so it is the manager that spreads the
    // closing: the older one goes in frame one, the newer one in frame two, and the message box in
    // neither.
    for (PopupHandle handle : {older, window, newer})
        Popups()->FindPopup(handle)->SetFinished(true);

    m_env.Frame();
    EXPECT_EQ(nullptr, Popups()->FindPopup(older));
    EXPECT_NE(nullptr, Popups()->FindPopup(newer));
    m_env.Frame();
    EXPECT_EQ(nullptr, Popups()->FindPopup(newer));
    // A message box closes only by handle.
    m_env.Frame();
    EXPECT_NE(nullptr, Popups()->FindPopup(window));
}

TEST_F(PopupManager, TouchesStopAtAnyVisibleNonBannerPopup)
{
    const struct {
        std::vector<int> types;
        bool hideLast;
        bool taken;
    } cases[] = {
        {{}, false, false},
        {{kPopupAutoText}, false, false},
        {{kPopupMessageBox, kPopupAutoText}, false, true},
        {{kPopupAutoText, kPopupMessageBox}, false, true},
        {{0}, false, true},
        {{4}, false, true},
        {{kPopupMessageBox}, true, false},
        {{kPopupMessageBox, kPopupMessageBox}, true, true},
    };
    for (const auto& c : cases) {
        PopupHandle last = -1;
        // The texts differ by index because a banner is refused when an open popup already shows
        // its text. With equal texts the banner over a message box would never open and that row
        // would test nothing.
        for (size_t i = 0; i < c.types.size(); ++i)
            last = Open(c.types[i], ("text " + std::to_string(i)).c_str());
        // In the last row only the upper of two boxes is hidden, so the touch has to fall through
        // to the lower one and still be taken.
        if (c.hideLast)
            Popups()->HidePopup(last);
        EXPECT_EQ(c.taken, m_env.Touch(PopupTestEnvironment::kBegan, VtPoint::Make(10, 10)))
            << c.types.size() << " popups, hide last " << c.hideLast;
        // Ends the touch so that the next case starts without one in progress.
        m_env.Touch(PopupTestEnvironment::kEnded, VtPoint::Make(10, 10));
        Popups()->CloseAll();
    }
}

TEST_F(PopupManager, AHiddenPopupIsNeitherUpdatedNorDrawnButStillCloses)
{
    // Opened as a self-closing type, since the last part relies on a frame closing it once it has
    // finished.
    const PopupHandle handle = Recording("hidden")->Open(kFinishingBase);
    Popups()->HidePopup(handle);
    m_env.Frame();
    m_env.Draw();
    EXPECT_EQ(0, Count("hidden", RecordingPopup::kUpdate));
    EXPECT_EQ(0, Count("hidden", RecordingPopup::kDraw));
    EXPECT_FALSE(PopupInspector::Find(handle)->visible);

    Popups()->ShowPopup(handle);
    m_env.Frame();
    m_env.Draw();
    EXPECT_EQ(1, Count("hidden", RecordingPopup::kUpdate));
    EXPECT_EQ(1, Count("hidden", RecordingPopup::kDraw));

    Popups()->HidePopup(handle);
    Popups()->FindPopup(handle)->SetFinished(true);
    // The closing step must not skip hidden popups, or a popup that finishes while hidden would
    // stay in the list for good.
    m_env.Frame();
    EXPECT_EQ(1, Count("hidden", RecordingPopup::kDestroyed));
    EXPECT_EQ(0, Popups()->GetCount());
}

TEST_F(PopupManager, ClicksOnlyReachTheTypesThatAnswerThem)
{
    const PopupHandle social = Open(kSocial);
    const PopupHandle message = Open(kPopupMessageBox);
    for (PopupHandle handle : {social, message}) {
        Popups()->AddButton(handle, 11);
        // An id of -1 adds no button, which is why the list below holds just 11.
        Popups()->AddButton(handle, -1);
        ASSERT_EQ(std::vector<int>{11}, PopupInspector::Find(handle)->ButtonIds());
        // The click has to succeed on both popups first. The false answer for the social type then
        // comes from the manager's rule about types and not from a missing click.
        ASSERT_TRUE(PopupInspector::ClickButton(handle, 11));
    }
    EXPECT_FALSE(Popups()->IsButtonClicked(social, 11));
    EXPECT_TRUE(Popups()->IsButtonClicked(message, 11));
}

TEST_F(PopupManager, UnknownTypesOpenNothing)
{
    // 51 is the first number past the highest known type, 50; the others lie below and far above
    // the range.
    for (int type : {51, -1, 1000}) {
        EXPECT_EQ(-1, Open(type)) << type;
        EXPECT_TRUE(m_env.Log().Contains("PopupManager : unknown popup type " + std::to_string(type)));
    }
    EXPECT_EQ(0, Popups()->GetCount());
    // A null text opens with an empty one.
    EXPECT_STREQ("", Popups()->FindPopup(Popups()->OpenPopup(kPopupMessageBox, 20, nullptr))->GetText());
}

TEST_F(PopupManager, WebOfferKnowsWhetherAPopupWasOpenedOverIt)
{
    // The newest popup decides: the answer is true when something is open and the last one opened
    // isn't a web offer. A lone message box therefore counts as above even with no offer open,
    // while a second offer on top turns the answer back to false.
    const struct {
        std::vector<int> types;
        bool above;
    } cases[] = {
        {{}, false},
        {{kWebOffer}, false},
        {{kWebOffer, kPopupMessageBox}, true},
        {{kPopupMessageBox}, true},
        {{kWebOffer, kPopupMessageBox, kWebOffer}, false},
    };
    for (const auto& c : cases) {
        for (int type : c.types)
            Open(type, std::to_string(Popups()->GetCount()).c_str());
        EXPECT_EQ(c.above, Popups()->HasPopupAboveWebOffer()) << c.types.size() << " popups";
        Popups()->CloseAll();
    }
}

TEST_F(PopupManager, ServerErrorFlagIsSetReadAndCleared)
{
    EXPECT_FALSE(Popups()->IsServerErrorPending());
    Popups()->SetServerErrorPending(true);
    EXPECT_TRUE(Popups()->IsServerErrorPending());
    // Also leaves the singleton's flag cleared, as the first check of this test expects to find
    // it.
    Popups()->SetServerErrorPending(false);
    EXPECT_FALSE(Popups()->IsServerErrorPending());
}

TEST_F(PopupManager, HandlesOutliveCloseAllAndOldOnesAnswerNothing)
{
    const PopupHandle message = Open(kPopupMessageBox);
    Popups()->AddButton(message, 11);
    const PopupHandle item = Open(4);
    const PopupHandle banner = Popups()->OpenPopup(kPopupAutoText, 20, "Banner");
    Popups()->CloseAll();

    const PopupHandle next = Open(kPopupMessageBox);
    // CloseAll must not restart the numbering. If it did, a handle kept from before could name a
    // new popup and the calls below would reach it.
    EXPECT_GT(next, banner);
    for (PopupHandle old : {message, item, banner}) {
        EXPECT_EQ(nullptr, Popups()->FindPopup(old));
        EXPECT_FALSE(Popups()->IsButtonClicked(old, 11));
        EXPECT_FALSE(Popups()->IsChecked(old));
        EXPECT_EQ(-1, Popups()->GetItemSeq(old));
        // 0 is also what an accepted hand-over returns, so the return value can't tell a caller
        // that the popup is gone.
        EXPECT_EQ(0, Popups()->SetPopupItem(old, ItemData(), 1));
        EXPECT_EQ(0, Popups()->SetLevelUpTarget(old, true, 3));
        Popups()->AddButton(old, 104);
        Popups()->ClosePopup(old);
    }
    EXPECT_EQ(1, Popups()->GetCount());
    EXPECT_TRUE(PopupInspector::Find(next)->buttons.empty());
}

TEST_F(PopupManager, BadQueriesChangeNothingElse)
{
    const PopupHandle item = Open(4);
    const PopupHandle message = Open(kPopupMessageBox);
    Popups()->AddCheckBox(item);
    EXPECT_FALSE(Popups()->IsChecked(item));
    Popups()->ClosePopup(-1);
    // Handles are given out in rising order, so message + 1 hasn't been assigned yet and names
    // nothing.
    Popups()->ClosePopup(message + 1);
    Popups()->ClosePopupByPointer(nullptr);
    Popups()->SetPopupTag(message + 1, 7);
    // Tags work on an item popup too, unlike the check box above, which is for window types.
    Popups()->SetPopupTag(item, 7);
    EXPECT_EQ(2, Popups()->GetCount());
    EXPECT_EQ(7, Popups()->FindPopup(item)->GetTag());
    // A popup of the wrong type refuses the contents by answering its own type, here 1.
    EXPECT_EQ(1, Popups()->SetShopContents(message, ItemShopContents()));
}

TEST_F(PopupManager, APopupOpenedFromInitTakesTheLowerHandle)
{
    // The starting -1 would pass the less-than check by itself; the count of 2 and the type lookup
    // prove that the inner popup really opened.
    PopupHandle inner = -1;
    RecordingPopup* outer = Recording("outer");
    // The inner popup opens completely while the outer one is still in its init, so the outer
    // handle must be assigned only afterwards. The types 18 and 1 must not get mixed up by the
    // nesting.
    outer->On(RecordingPopup::kInit, [&](RecordingPopup&) { inner = Recording("inner")->Open(18); });
    const PopupHandle handle = outer->Open();
    EXPECT_EQ(2, Popups()->GetCount());
    EXPECT_LT(inner, handle);
    EXPECT_EQ(18, Popups()->FindPopup(inner)->GetType());
    EXPECT_EQ(1, Popups()->FindPopup(handle)->GetType());
}

TEST_F(PopupManager, PopupsCloseThemselvesAndOthersFromInsideTheirCalls)
{
    const struct {
        const char* name;
        RecordingPopup::Call call;
        // Plain function pointers are enough because the lambdas capture nothing and receive the
        // environment as an argument.
        void (*run)(PopupTestEnvironment&);
    } cases[] = {
        {"update", RecordingPopup::kUpdate, [](PopupTestEnvironment& env) { env.Frame(); }},
        {"draw", RecordingPopup::kDraw, [](PopupTestEnvironment& env) { env.Draw(); }},
        {"touch", RecordingPopup::kTouch, [](PopupTestEnvironment& env) { env.Tap(VtPoint::Make(10, 10)); }},
    };
    for (const auto& c : cases) {
        // The log is shared by all the cases, so the case name goes into the popup names to keep
        // their counts apart.
        const std::string self = std::string(c.name) + " self";
        const std::string older = std::string(c.name) + " older";
        Recording(older)->Open();
        RecordingPopup* popup = Recording(self);
        popup->On(c.call, [](RecordingPopup& me) { ::PopupManager::GetInstance()->ClosePopupByPointer(&me); });
        popup->Open();
        m_env.PassOpening();
        c.run(m_env);
        EXPECT_EQ(1, Count(self, RecordingPopup::kClose)) << c.name;
        EXPECT_EQ(1, Count(self, RecordingPopup::kDestroyed)) << c.name;
        // Checked before CloseAll, which closes the older popup as well and would raise this
        // count.
        EXPECT_EQ(0, Count(older, RecordingPopup::kClose)) << c.name;
        Popups()->CloseAll();
    }

    // Closing everything from one popup's update ends the walk without touching the others.
    RecordingPopup* first = Recording("first");
    // The popup whose update is running is among those closed, so the walk must not touch it or
    // its old position after the callback returns.
    first->On(RecordingPopup::kUpdate, [](RecordingPopup&) { ::PopupManager::GetInstance()->CloseAll(); });
    first->Open();
    Recording("second")->Open();
    m_env.Frame();
    EXPECT_EQ(0, Popups()->GetCount());
    EXPECT_EQ(0, Count("second", RecordingPopup::kUpdate));
    EXPECT_EQ(1, Count("second", RecordingPopup::kDestroyed));
}

TEST_F(PopupManager, PopupsOpenedDuringTheWalkAreUpdatedInIt)
{
    RecordingPopup* opener = Recording("opener");
    opener->On(RecordingPopup::kUpdate, [this](RecordingPopup&) { Recording("late")->Open(); });
    opener->Open();
    // Just one frame, because the opener adds another "late" popup at each update and a second
    // frame would raise the count.
    m_env.Frame();
    EXPECT_EQ(1, Count("late", RecordingPopup::kUpdate));
}

TEST_F(PopupManager, ASceneSwitchClosesEveryPopup)
{
    Open(kPopupMessageBox);
    Recording("kept")->Open(kSocial);
    // Releasing the atlas sprites stands for the scene switch; no call to the popup manager is
    // made, so the release itself has to lead to the closing.
    SpriteDataManagerAtlas::GetInstance()->ReleaseAll();
    EXPECT_EQ(0, Popups()->GetCount());
    EXPECT_EQ(1, Count("kept", RecordingPopup::kClose));
}

} // namespace popupmanagertest
