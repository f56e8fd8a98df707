#pragma once
// What the awakening popup tests stand on: the lobby test bed with a hosting game scene (the
// stat preview builds units in its world), the loopback game server, the item sounds, a text
// table with the awakening texts and army 0 with known awakening fields: base cap 20, 10
// levels and 500 blue per awakening, at most 3 awakenings, leaf 100 less 0.03 a level, a
// success rate of 0.01 a level and bonuses of 100 and 200 per mille.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupType.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/XmlReply.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

class PopupEvolution;
class PopupEvolution_Result;
struct ArmySlot;

namespace testsupport {
class ScreenHostScene;
}

namespace awakeningtest {

constexpr int kArmy = 0;
constexpr int kBaseCap = 20;
constexpr int kLevelsPerAwakening = 10;
constexpr int kMaximumAwakening = 3;
constexpr int kBluePerAwakening = 500;
constexpr int kToast = 19;
constexpr int kAwakeningType = 45;
constexpr int kResultType = 46;
constexpr const char* kScript = "army_awake";

class AwakeningFixture : public ::testing::Test {
  protected:
    using Pixels = testsupport::LobbyTestEnvironment::Pixels;

    explicit AwakeningFixture(Pixels pixels = Pixels::Unread) : env(pixels) {}

    void SetUp() override;
    void TearDown() override;

    static ArmySlot* Army();
    static void SetArmy(int level, int awakening);
    static void SetBalances(int blue, int leaf);
    static int Blue();
    static int Leaf();
    static std::string Text(const char* key);

    // Opens popup 45 for army 0 as a deck panel does and lets its opening bounce end.
    PopupEvolution* Open();
    // The popup of that handle when it is still open and of that class.
    PopupEvolution* AwakeningPopup() const;
    PopupEvolution_Result* ResultPopup() const;
    void Frame();
    void Frames(int count);
    bool FramesUntil(const std::function<bool()>& done, double seconds = testsupport::kWaitLimitSeconds);
    void Tap(VtPoint at);
    void TapCentre(const VtRect& rect) { Tap(VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2)); }
    // Frames until the request's reply (or failure) has been handled: no wait indicator left.
    bool UntilReplyHandled();
    int Requests() const;
    std::optional<testsupport::FakeRequestRecord> LastRequest() const;
    static std::optional<testsupport::PopupListing> NewestOfType(int type);
    // A complete reply for army 0.
    static testsupport::XmlReply Reply(int ret, int flag, int blue, int leaf, int level, int awakening);
    std::string LocalSavePath() const;

    testsupport::LobbyTestEnvironment env;
    testsupport::FakeServer server;
    int handle = -1;

  private:
    testsupport::ScreenHostScene* m_scene = nullptr;
};

} // namespace awakeningtest
