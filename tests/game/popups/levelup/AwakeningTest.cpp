/*
 * Drives the awakening popup from opening to result against a scripted server: pictures, prices,
 * stat preview, warning, request, reply and the decision made on the device when the request
 * fails. A typical test sets the army, opens the popup, presses a button or calls TryAwaken, waits
 * until the reply is handled, and then compares the player's data with the popups on screen.
 * Player data, popup manager and tables are singletons, so loops over cases put back the values
 * they depend on and close the popups between passes.
 */
#include "engine/graphics/StringUnit.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/popups/levelup/ArmyStatPreview.h"
#include "game/popups/levelup/PopupEvolution.h"
#include "game/popups/levelup/PopupEvolution_Result.h"
#include "tests/game/popups/levelup/AwakeningFixture.h"
#include "tests/support/app/standins/ScriptedRand.h"
#include "tests/support/net/FakeReplyOptions.h"

#include <cstdio>
#include <sys/stat.h>

namespace awakeningtest {

using testsupport::PopupInspector;
using testsupport::XmlReply;

namespace {

// Success of stat is the whole test, so a directory at the path counts as existing too.
bool FileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Gives null for a set that is not in the sprite list, as the test on set 124 relies on.
SpriteDataManager* Set(int id)
{
    return SpriteDataManagerAtlas::GetInstance()->Get(id);
}

} // namespace

// Both helpers look up the open awakening popup and tap the middle of the button's current
// rectangle, so a popup must be open when they are called. The tap goes by position: it lands
// there even if the popup shows no such button.
class Awakening : public AwakeningFixture {
  protected:
    void PressRight() { TapCentre(AwakeningPopup()->GetButtonRect(PopupEvolution::kRightButton)); }
    void PressLeft() { TapCentre(AwakeningPopup()->GetButtonRect(PopupEvolution::kLeftButton)); }
};

TEST_F(Awakening, ShowsTheArtOfTheCurrentAwakeningAndFallsBackWhenTheNextSetIsMissing)
{
    struct Case {
        int awakening;
        int before, after;
    };
    // Set 124 is not in the sprite list: the picture after awakening repeats set 123.
    for (const Case& c : {Case{0, 121, 122}, Case{2, 123, 123}}) {
        // Awakening 0 pairs set 121 with 122; awakening 2 would need set 124 for the second
        // picture and so shows 123 twice.
        SetArmy(25, c.awakening);
        PopupEvolution* popup = Open();
        ASSERT_NE(nullptr, popup);
        // Without this check a missing set would compare equal to a popup that has no picture,
        // null against null.
        ASSERT_NE(nullptr, Set(c.before));
        EXPECT_EQ(Set(c.before), popup->GetBeforeSet()) << c.awakening;
        EXPECT_EQ(Set(c.after), popup->GetAfterSet()) << c.awakening;
        PopupManager::GetInstance()->ClosePopup(handle);
    }
    EXPECT_EQ(nullptr, Set(124));
}

TEST_F(Awakening, PricesFollowTheUnitLevelWithTheDiscountCappedAtNinetyPercent)
{
    // The record is filled by hand, so the static price functions are tested apart from the loaded
    // table. Three per cent per level gives 30 % off at level 10, hence 70 of 100. For a base of
    // 55, level 29 leaves 13 %, which is 7.15 and expected as 7, while level 31 would reach 93 %,
    // is capped, and leaves 5.5, expected as 6. A base of 0 stays 0.
    CharacterProperty record;
    record.evolutionPrice = kBluePerAwakening;
    record.jewelEvolutionDiscount = 0.03f;
    struct Case {
        int base, level, leaf;
    };
    // A discount of 84 % (level 28) or 87 % (55 at level 29) is taken whole; from above 90 %
    // the price is a tenth of the base, rounded up.
    const Case cases[] = {{100, 10, 70}, {100, 28, 16}, {100, 30, 10}, {100, 31, 10},
                          {100, 35, 10}, {55, 29, 7},   {55, 31, 6},   {0, 10, 0}};
    for (const Case& c : cases) {
        record.jewelEvolutionPrice = static_cast<uint16_t>(c.base);
        EXPECT_EQ(c.leaf, PopupEvolution::LeafPrice(record, c.level)) << c.base << " at level " << c.level;
    }
    EXPECT_EQ(1000, PopupEvolution::BluePrice(record, 1));

    // The same formulas are now read through an opened popup, with the army's own record: level 10
    // again gives 70 leaves, and awakening level 1 gives 1000 blue.
    SetArmy(10, 1);
    PopupEvolution* popup = Open();
    EXPECT_EQ(70, popup->GetLeafPrice());
    EXPECT_EQ(1000, popup->GetBluePrice());
    EXPECT_EQ(31, popup->GetLevelAfter()) << "one above the cap this awakening raises";
    PopupManager::GetInstance()->ClosePopup(handle);

    // The popup is closed and opened again around the change of level, so the price comes from a
    // popup made for level 28: 84 % off 100 leaves 16.
    SetArmy(28, 1);
    EXPECT_EQ(16, Open()->GetLeafPrice()) << "the leaf button's price";
}

// The preview after awakening is the unit one level above its new cap; a unit at awakening
// level 1, and only there, has the awakening bonuses on top (here 100 per mille of the hit
// points and 200 of the attack).
TEST_F(Awakening, ThePreviewAddsTheAwakeningBonusesAtAwakeningLevelOneOnly)
{
    using Stat = ArmyStatPreview::Stat;
    struct Case {
        int awakening;
        bool bonus;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.awakening);
        // Each awakening lifts the cap by the same number of levels, and the unit is put right at
        // its cap.
        const int cap = kBaseCap + c.awakening * kLevelsPerAwakening;
        SetArmy(cap, c.awakening);
        PopupEvolution* popup = Open();
        ASSERT_NE(nullptr, popup);
        int unit[ArmyStatPreview::kStatCount] = {};
        // Measure supplies the plain stats one level above the cap, without bonuses; the popup's
        // numbers are compared with this baseline.
        ASSERT_TRUE(ArmyStatPreview::Measure(kSheetArmy, kArmy, cap + 1, c.awakening, unit));
        // The lower bounds keep the bonus visible in whole numbers: above 10 hit points a tenth is
        // at least 1, and above 5 attack a fifth is at least 1. With smaller stats the case with a
        // bonus could pass without one.
        ASSERT_GT(unit[Stat::kMaxHp], 10);
        ASSERT_GT(unit[Stat::kMeanAttack], 5);
        // Bound by reference rather than copied, so the comparisons have to come before the popup
        // is closed.
        const int(&shown)[ArmyStatPreview::kStatCount] = popup->GetPreviewStats();
        // Integer division drops the fraction: 57 hit points would gain 5 and show as 62.
        EXPECT_EQ(unit[Stat::kMaxHp] + (c.bonus ? unit[Stat::kMaxHp] / 10 : 0), shown[Stat::kMaxHp]);
        EXPECT_EQ(unit[Stat::kMeanAttack] + (c.bonus ? unit[Stat::kMeanAttack] / 5 : 0), shown[Stat::kMeanAttack]);
        for (Stat unchanged : {Stat::kDefence, Stat::kAttackInterval, Stat::kSpeedPips})
            EXPECT_EQ(unit[unchanged], shown[unchanged]) << unchanged;
        PopupManager::GetInstance()->ClosePopup(handle);
    }
}

TEST_F(Awakening, TheWarningIsSkippedOnceTurnedOffAndTickingItTurnsItOff)
{
    UserDataManager* player = UserDataManager::GetInstance();
    // With once flag 4 off, a blue attempt has to bring up the warning; ticking the box and
    // confirming is what turns the flag on further down.
    player->SetOnceFlag(4, false);
    Open();
    PressRight();
    Frames(30);
    std::optional<testsupport::PopupListing> warning = NewestOfType(kPopupMessageBox);
    ASSERT_TRUE(warning);
    EXPECT_EQ(Text("evolution_warning"), warning->text);
    EXPECT_TRUE(warning->hasCheckBox);
    // Nothing may be sent while the warning still waits for an answer.
    EXPECT_EQ(0, Requests());

    Tap(VtPoint::Make(warning->checkBox.x + warning->checkBox.width / 2,
                      warning->checkBox.y + warning->checkBox.height / 2));
    // The listing in warning is a snapshot from before the tap, so the box is looked up again by
    // its handle to see the tick.
    ASSERT_TRUE(PopupInspector::Find(warning->handle)->checked);
    const std::string savedSettings = env.SaveFolder() + "/rx_private_data.dat";
    // An older settings file is removed first; otherwise its mere presence would satisfy the check
    // that the confirmation saved the choice.
    std::remove(savedSettings.c_str());
    ASSERT_TRUE(PopupInspector::ClickButton(warning->handle, 11));
    Frame();
    EXPECT_TRUE(player->GetOnceFlag(4));
    EXPECT_TRUE(FileExists(savedSettings)) << "the choice is saved";
    // Confirming also releases the held attempt, which goes out as a first blue attempt with flag
    // "0".
    ASSERT_TRUE(server.WaitFor(kScript, testsupport::kWaitLimitSeconds));
    EXPECT_EQ("0", LastRequest()->params.at("flag"));
    ASSERT_TRUE(UntilReplyHandled());
    PopupManager::GetInstance()->CloseAll();

    // The handled reply may have changed the army, so the second half starts again from level 10
    // without an awakening. The flag stays on from the first half and is what this part tests.
    SetArmy(10, 0);
    Open();
    PressRight();
    EXPECT_FALSE(NewestOfType(kPopupMessageBox)) << "flag 4 sends at once";
    EXPECT_TRUE(server.WaitFor(kScript, testsupport::kWaitLimitSeconds));
}

TEST_F(Awakening, ARetryNeverWarnsAndCountsWhileAnyOtherKindStartsTheCountAgain)
{
    UserDataManager* player = UserDataManager::GetInstance();
    // Flag 4 is left off so that a plain blue attempt would still warn; that no message box
    // appears is then due to the kind of attempt.
    player->SetOnceFlag(4, false);
    player->SetOnceFlag(5, true);
    struct Step {
        int kind;
        int count;
    };
    // Two retries in a row count 1 and 2, the leaf attempt drops the count to 0, and the next
    // retry starts again at 1.
    const Step steps[] = {{PopupEvolution::kBlueRetry, 1},
                          {PopupEvolution::kBlueRetry, 2},
                          {PopupEvolution::kLeaf, 0},
                          {PopupEvolution::kBlueRetry, 1}};
    int sent = 0;
    for (const Step& step : steps) {
        PopupEvolution* popup = Open();
        ASSERT_NE(nullptr, popup);
        popup->TryAwaken(step.kind);
        EXPECT_FALSE(NewestOfType(kPopupMessageBox)) << "kind " << step.kind;
        EXPECT_EQ(step.count, player->GetAwakeningRetryCount()) << "kind " << step.kind;
        // The wait is for the running total of requests, 1 to 4, so a request from an earlier step
        // cannot satisfy it.
        ASSERT_TRUE(server.WaitForRequests(++sent, testsupport::kWaitLimitSeconds));
        ASSERT_TRUE(UntilReplyHandled());
        PopupManager::GetInstance()->CloseAll();
        // Undoes whatever the reply did to the army before the next step opens the popup.
        SetArmy(10, 0);
    }
}

TEST_F(Awakening, AFullyAwakenedUnitShowsTheCompleteTextAndOnlyTheCompleteButton)
{
    // There is no further awakening to preview, so the level after is the present one, 50.
    SetArmy(50, kMaximumAwakening);
    PopupEvolution* popup = Open();
    ASSERT_TRUE(popup->IsFullyAwakened());
    ASSERT_NE(nullptr, popup->GetEffectText());
    EXPECT_EQ(Text("evolution_complete"), popup->GetEffectText()->GetText());
    EXPECT_EQ(50, popup->GetLevelAfter());
    // This taps the place where the blue button would be. Both the missing request and the popup
    // staying open are needed to show that the tap did nothing.
    PressRight();
    EXPECT_EQ(0, Requests());
    EXPECT_FALSE(popup->IsFinished()) << "the blue button is not there";
    TapCentre(popup->GetButtonRect(PopupEvolution::kCompleteButton));
    Frame();
    EXPECT_EQ(nullptr, AwakeningPopup()) << "the complete button closes the popup";
}

TEST_F(Awakening, TheParametersGoOutAsOneValueEach)
{
    // The address holds an ampersand and an equals sign. Put into the request unescaped, it would
    // break into a shorter email and a second flag with its own value; the checks on email, flag
    // and the number of parameters would notice.
    UserDataManager::GetInstance()->SetEmail("a&flag=2@example.org");
    UserDataManager::GetInstance()->SetOnceFlag(4, true);
    Open();
    PressRight();
    ASSERT_TRUE(server.WaitFor(kScript, testsupport::kWaitLimitSeconds));
    const testsupport::FakeRequestRecord sent = *LastRequest();
    EXPECT_EQ("5150", sent.params.at("seq"));
    EXPECT_EQ("a&flag=2@example.org", sent.params.at("email"));
    EXPECT_EQ("0", sent.params.at("armyindex"));
    EXPECT_EQ("0", sent.params.at("flag"));
    EXPECT_EQ(5u, sent.params.size()) << "the four and the language the client adds";
}

TEST_F(Awakening, RepliesChangeThePlayerOnlyWhenCompleteAndForTheArmySent)
{
    UserDataManager::GetInstance()->SetOnceFlag(4, true);
    // Names what the player gets to see: the result popup at once, the wheel still turning, the
    // server's text in a message box, or just a toast because the reply was not accepted. The
    // first two also mean that the balances and the army took over the reply's values.
    enum Outcome { kResultNow, kWheel, kServerText, kNothing };
    struct Case {
        const char* name;
        XmlReply reply;
        Outcome outcome;
        bool success;
        const char* text; // the message box or the toast
    };
    // The replies to be rejected carry level 99, awakening 9 and zero balances, far from the
    // starting values, so any part applied by mistake would show. A "ret" of 2 still charges the
    // 500 blue but leaves the level at 10. A "ret" of 1 without a message falls back to
    // serv_msg_101. The last case answers for army 3 although army 0 was sent.
    const Case cases[] = {
        {"flag 2 skips the wheel", Reply(0, 2, 4500, 4900, 21, 1), kResultNow, true, nullptr},
        {"ret 2 is a failed attempt", Reply(2, 2, 4500, 5000, 10, 0), kResultNow, false, nullptr},
        {"a blue awakening spins the wheel", Reply(0, 0, 4500, 5000, 21, 1), kWheel, true, nullptr},
        {"ret 1 with a message", Reply(1, 0, 0, 0, 99, 9).Text("msg", "serv_msg_205"), kServerText, false,
         "serv_msg_205"},
        {"ret 1 without a message", Reply(1, 0, 0, 0, 99, 9), kServerText, false, "serv_msg_101"},
        {"no leaf element",
         XmlReply()
             .Int("ret", 0)
             .Int("flag", 2)
             .Int("blue", 0)
             .Int("armyindex", 0)
             .Int("armylevel", 99)
             .Int("awakelevel", 9),
         kNothing, false, "serv_msg_101"},
        {"another army",
         XmlReply()
             .Int("ret", 0)
             .Int("flag", 2)
             .Int("leaf", 0)
             .Int("blue", 0)
             .Int("armyindex", 3)
             .Int("armylevel", 99)
             .Int("awakelevel", 9),
         kNothing, false, "serv_msg_101"},
    };
    for (const Case& c : cases) {
        // Army and balances are reset for each case, because an accepted reply has overwritten
        // them in the pass before.
        SetArmy(10, 0);
        SetBalances(5000, 5000);
        // The reply is queued before the button is pressed, so that it is waiting when the request
        // arrives.
        server.QueueReply(kScript, c.reply);
        Open();
        PressRight();
        ASSERT_TRUE(UntilReplyHandled()) << c.name;
        Frame();
        if (c.outcome == kResultNow || c.outcome == kWheel) {
            EXPECT_EQ(4500, Blue()) << c.name;
            EXPECT_EQ(c.success ? 21 : 10, Army()->level) << c.name;
        } else {
            EXPECT_EQ(5000, Blue()) << c.name;
            EXPECT_EQ(5000, Leaf()) << c.name;
            EXPECT_EQ(10, Army()->level) << c.name;
            EXPECT_EQ(0, Army()->awakeLevel) << c.name;
            // Army 3 is the one named in the mismatched reply; its level has to stay 0 as well.
            EXPECT_EQ(0, UserDataManager::GetInstance()->GetArmy(3)->level) << c.name;
        }
        switch (c.outcome) {
        case kResultNow:
            ASSERT_NE(nullptr, ResultPopup()) << c.name;
            EXPECT_EQ(c.success, ResultPopup()->GetSuccess()) << c.name;
            EXPECT_EQ(nullptr, AwakeningPopup()) << c.name << ": the awakening popup has finished";
            break;
        case kWheel:
            ASSERT_NE(nullptr, AwakeningPopup()) << c.name;
            EXPECT_TRUE(AwakeningPopup()->IsRouletteRunning()) << c.name;
            EXPECT_EQ(nullptr, ResultPopup()) << c.name;
            break;
        case kServerText:
        case kNothing: {
            // A refusal by the server appears in a message box that must be confirmed; an
            // incomplete or mismatched reply gives a toast.
            const std::optional<testsupport::PopupListing> shown =
                NewestOfType(c.outcome == kServerText ? kPopupMessageBox : kToast);
            ASSERT_TRUE(shown) << c.name;
            EXPECT_EQ(Text(c.text), shown->text) << c.name;
            EXPECT_EQ(nullptr, ResultPopup()) << c.name;
            break;
        }
        }
        PopupManager::GetInstance()->CloseAll();
    }
}

TEST_F(Awakening, TheServerMessageClosesThePopupWhenConfirmed)
{
    UserDataManager::GetInstance()->SetOnceFlag(4, true);
    server.QueueReply(kScript, Reply(1, 0, 0, 0, 0, 0).Text("msg", "serv_msg_205"));
    Open();
    PressRight();
    ASSERT_TRUE(UntilReplyHandled());
    const std::optional<testsupport::PopupListing> message = NewestOfType(kPopupMessageBox);
    ASSERT_TRUE(message);
    // Button 11 confirms the message box. Two frames later both the box and the awakening popup
    // behind it must be gone.
    ASSERT_TRUE(PopupInspector::ClickButton(message->handle, 11));
    Frames(2);
    EXPECT_EQ(nullptr, AwakeningPopup());
    EXPECT_FALSE(PopupInspector::Find(message->handle));
}

TEST_F(Awakening, AFailedRequestIsDecidedOnTheDeviceAndKeptForTheNextUpload)
{
    UserDataManager* player = UserDataManager::GetInstance();
    player->SetOnceFlag(4, true);
    player->SetOnceFlag(5, true);
    struct Case {
        const char* name;
        int kind;
        int draw; // rand() for a blue attempt: the chance at level 10 is 100 per mille
        bool success;
        int blue, leaf;
    };
    // A leaf attempt costs 70 and ignores the draw. A blue one costs 500 whether or not it
    // succeeds, and succeeds when the draw lies below the chance: 99 is below 100, 150 is not. The
    // first retry raises the chance from 100 to 110, so a draw of 105 succeeds there, though it
    // would fail in a plain attempt.
    const Case cases[] = {
        {"leaf always succeeds", PopupEvolution::kLeaf, 0, true, 5000, 4930},
        {"blue above the chance fails and is charged", PopupEvolution::kBlue, 150, false, 4500, 5000},
        {"blue below the chance succeeds", PopupEvolution::kBlue, 99, true, 4500, 5000},
        {"a first retry adds a tenth of the chance", PopupEvolution::kBlueRetry, 105, true, 4500, 5000},
    };
    for (const Case& c : cases) {
        SetArmy(10, 0);
        SetBalances(5000, 5000);
        // The bonus of a retry depends on this count, so it must start at 0 for the 110 per mille
        // to hold.
        player->SetAwakeningRetryCount(0);
        // Removing the local save beforehand makes its existence afterwards proof that this
        // attempt was kept.
        std::remove(LocalSavePath().c_str());
        // Every roll of the attempt draws the same, whoever else rolls meanwhile.
        testsupport::ScriptedRand rand;
        for (int i = 0; i < 1000; ++i)
            rand.Add({c.draw});
        testsupport::FakeReplyOptions failure;
        failure.status = 500;
        // The body claims a success with level 99, but it comes with status 500. The expected
        // levels of 10 or 21 show that its values are not used.
        server.QueueReply(kScript, Reply(0, 2, 0, 0, 99, 9), failure);
        PopupEvolution* popup = Open();
        popup->TryAwaken(c.kind);
        ASSERT_TRUE(UntilReplyHandled()) << c.name;
        Frame();
        EXPECT_EQ(c.blue, Blue()) << c.name;
        EXPECT_EQ(c.leaf, Leaf()) << c.name;
        EXPECT_EQ(c.success ? 21 : 10, Army()->level) << c.name;
        EXPECT_EQ(c.success ? 1 : 0, Army()->awakeLevel) << c.name;
        const std::optional<testsupport::PopupListing> toast = NewestOfType(kToast);
        ASSERT_TRUE(toast) << c.name;
        EXPECT_EQ(Text("serv_msg_101"), toast->text) << c.name;
        EXPECT_TRUE(FileExists(LocalSavePath())) << c.name;
        // The blue kinds spin the wheel even when the attempt has already failed on the device;
        // its outcome is not shown at once.
        if (c.kind == PopupEvolution::kLeaf)
            EXPECT_NE(nullptr, ResultPopup()) << c.name << ": the leaf result shows at once";
        else
            EXPECT_TRUE(AwakeningPopup() && AwakeningPopup()->IsRouletteRunning()) << c.name;
        PopupManager::GetInstance()->CloseAll();
    }
}

TEST_F(Awakening, WhileTheWheelTurnsTheDeckPanelSeesTheOldLevelAndAwakening)
{
    UserDataManager::GetInstance()->SetOnceFlag(4, true);
    server.QueueReply(kScript, Reply(0, 0, 4500, 5000, 21, 1));
    PopupEvolution* popup = Open();
    popup->SetShownArmy(kArmy);
    PressRight();
    ASSERT_TRUE(UntilReplyHandled());
    ASSERT_TRUE(popup->IsRouletteRunning());
    // The army itself has the new level as soon as the reply is handled. The popup's getters keep
    // giving the old level and awakening, so that a panel reading them does not reveal the outcome
    // before the wheel stops.
    EXPECT_EQ(21, Army()->level);
    EXPECT_EQ(10, popup->GetShownLevel());
    EXPECT_EQ(0, popup->GetShownAwakening());
    EXPECT_EQ(kArmy, popup->GetShownArmy());
    EXPECT_TRUE(FramesUntil([this] { return ResultPopup() != nullptr; }, 30));
    EXPECT_TRUE(ResultPopup()->GetSuccess());
}

} // namespace awakeningtest
