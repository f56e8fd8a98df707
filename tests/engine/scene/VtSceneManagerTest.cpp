/*
 * Checks how the scene manager queues stack requests and applies them at the next update, and
 * which scenes on the stack then receive which events. Each test registers recording scenes on a
 * fresh manager, requests sets, pushes or pops, and runs a frame by hand; the shared log and the
 * stack contents give the result. Since a request changes nothing until an update, a test has to
 * run a frame before it looks at the stack. The tests also cover covered scenes, requests made
 * from inside scene handlers, refused requests and the log lines.
 */
#include "engine/scene/VtSceneManager.h"

#include "tests/support/app/WaitLimit.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/recorders/RecordingScene.h"
#include "tests/support/app/recorders/SceneEventLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using testsupport::RecordingScene;
using testsupport::SceneEventLog;

namespace {

class SceneManagerStack : public ::testing::Test {
  protected:
    RecordingScene* AddScene(int id, const char* name)
    {
        auto* scene = new RecordingScene(&log, id, name);
        manager->Scene_Register(scene);
        return scene;
    }

    // The content of one frame, without the GL bracket.
    void RunFrame()
    {
        log.NextFrame();
        manager->Event_Update();
        manager->Event_Draw();
    }

    // Scene names from the bottom of the stack to the top.
    std::vector<std::string> Stack() const
    {
        std::vector<std::string> names;
        // At counts from the bottom and gives null past the top, which ends the loop.
        for (int i = 0; manager->At(i); ++i)
            names.push_back(manager->At(i)->Name_Get());
        return names;
    }

    SceneEventLog log;
    std::unique_ptr<VtSceneManager> manager = std::make_unique<VtSceneManager>();
};

TEST_F(SceneManagerStack, TwoSetsBeforeOneFramePopPushPopPushInOneUpdate)
{
    AddScene(0, "S");
    AddScene(1, "A");
    AddScene(2, "B");
    manager->Scene_Set(0, false, true);
    RunFrame();

    // Both sets wait in the queue until the next frame. The first replaces S by A, the second
    // replaces A by B in the same update, so A is initialised and finalised without ever being
    // updated or drawn.
    manager->Scene_Set(1, true, true);
    manager->Scene_Set(2, true, true);
    RunFrame();

    EXPECT_EQ(
        (std::vector<std::string>{"S.finalize", "A.initialize", "A.finalize", "B.initialize", "B.update", "B.draw"}),
        log.Sequence(2));
    EXPECT_EQ(0, log.Count("A", VtSceneEvent_Type_Update));
    EXPECT_EQ((std::vector<std::string>{"B"}), Stack());
}

TEST_F(SceneManagerStack, RequestsWaitForTheNextUpdate)
{
    AddScene(0, "S");
    manager->Scene_Set(0, false, true);
    EXPECT_TRUE(manager->IsEmpty());
    EXPECT_TRUE(log.Records().empty());
    RunFrame();
    EXPECT_EQ((std::vector<std::string>{"S.initialize", "S.update", "S.draw"}), log.Sequence());
}

TEST_F(SceneManagerStack, BadRequestsLogOneLineAndQueueNothing)
{
    AddScene(0, "S");
    manager->Scene_Set(0, false, true);
    RunFrame();
    manager->Pop(true, false);
    RunFrame(); // the stack is empty now
    log.Clear();

    testsupport::LogCapture capture;
    // The three calls fail for different reasons: no scene has id 5, the stack is empty, and the
    // pushed scene is null. Each logs its own line, in the order of the calls.
    manager->Scene_Set(5, true, true);
    manager->Pop(true, true);
    manager->Push(nullptr, true, true);
    RunFrame();

    EXPECT_EQ((std::vector<std::string>{"VtSceneManager Error !!!  No scene ID : 5",
                                        "VtSceneManager Error !!!  < SceneStack_Pop > SceneStack is null",
                                        "VtSceneManager : push of no scene ignored"}),
              capture.Lines());
    EXPECT_TRUE(manager->IsEmpty());
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(SceneManagerStack, MorePopsThanScenesLeaveTheStackEmpty)
{
    AddScene(0, "S");
    manager->Scene_Set(0, false, true);
    RunFrame();
    manager->Pop(true, false);
    // Requested while S is still on the stack, so it is only during the update that this pop finds
    // nothing left. S must not be finalised a second time.
    manager->Pop(true, false);
    RunFrame();
    EXPECT_TRUE(manager->IsEmpty());
    EXPECT_EQ(1, log.Count("S", VtSceneEvent_Type_Finalize));
}

TEST_F(SceneManagerStack, PopAllWithSetLeavesOnlyTheNewScene)
{
    AddScene(0, "S");
    AddScene(1, "T");
    AddScene(2, "B");
    manager->Scene_Set(0, false, true);
    manager->Push(1, false, true);
    RunFrame();
    manager->Scene_SetEx(2, true, true, true);
    RunFrame();
    EXPECT_EQ((std::vector<std::string>{"B"}), Stack());
    // Popping T uncovers S, which is initialised and is finalised by the second pop.
    EXPECT_EQ((std::vector<std::string>{"T.finalize", "S.finalize", "B.initialize", "B.update", "B.draw"}),
              log.Sequence(2));
}

// Sends one event of every kind a scene can get after its initialise.
void SendEveryEvent(VtSceneManager& manager, SceneEventLog& log)
{
    // The order of the calls below is also the order of the expected lists in the tests, so a
    // change here has to be made there as well.
    log.NextFrame();
    manager.Event_Update();
    manager.Event_Draw();
    manager.Event_Input();
    manager.Event_Touch();
    manager.DispatchNotification(3, 0, nullptr);
    // Resign has to come before become active, since a manager that is not paused does not pass
    // become active on to its scenes.
    manager.Event_WillResignActive();
    manager.Event_DidBecomeActive();
    manager.Event_DidEnterBackground();
    manager.Event_WillEnterForeground();
}

std::vector<std::string> KindsOf(const SceneEventLog& log, const std::string& scene)
{
    // Keeps the order of delivery and takes in every frame in the log, so callers clear the log
    // first to leave out the setup.
    std::vector<std::string> kinds;
    for (const auto& record : log.Records())
        if (record.scene == scene)
            kinds.push_back(SceneEventLog::KindName(record.kind));
    return kinds;
}

struct CoverCase {
    bool keepDrawing;
    bool keepUpdating;
    std::vector<std::string> coveredGets;
};

TEST_F(SceneManagerStack, KeepFlagsDecideWhatTheCoveredSceneStillGets)
{
    const std::vector<std::string> everything{"update",
                                              "draw",
                                              "input",
                                              "touch",
                                              "notification",
                                              "willResignActive",
                                              "didBecomeActive",
                                              "didEnterBackground",
                                              "willEnterForeground"};
    // Input, touch and notification are in no row: a covered scene loses them whatever the flags
    // say. The application events go with the updating flag, so a scene that only keeps drawing is
    // not told of a pause.
    const std::vector<CoverCase> cases{
        {false, false, {}},
        {true, false, {"draw"}},
        {false, true, {"update", "willResignActive", "didBecomeActive", "didEnterBackground", "willEnterForeground"}},
        {true,
         true,
         {"update", "draw", "willResignActive", "didBecomeActive", "didEnterBackground", "willEnterForeground"}},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "keep drawing " << c.keepDrawing << ", keep updating " << c.keepUpdating);
        log.Clear();
        // A new manager for each case gives it an empty stack and default event settings. The log
        // is shared by all cases, hence the separate clears.
        manager = std::make_unique<VtSceneManager>();
        AddScene(0, "Covered");
        AddScene(1, "Top");
        manager->Scene_Set(0, false, true);
        manager->Push(1, false, true, c.keepDrawing, c.keepUpdating);
        RunFrame();
        // Drops the records of the setup frame, so that just the nine events sent next are
        // compared.
        log.Clear();

        SendEveryEvent(*manager, log);

        EXPECT_EQ(c.coveredGets, KindsOf(log, "Covered"));
        EXPECT_EQ(everything, KindsOf(log, "Top"));
    }
}

TEST_F(SceneManagerStack, PopBackToACoveredSceneReenablesAllItsEvents)
{
    RecordingScene* covered = AddScene(0, "Covered");
    AddScene(1, "Top");
    manager->Scene_Set(0, false, true);
    // Drawing is kept and updating is not, so until the pop the covered scene gets nothing but
    // draws. That leaves eight kinds of event which the pop has to bring back.
    manager->Push(1, false, true, true, false);
    RunFrame();
    manager->Pop(true, false);
    RunFrame();

    for (int type = 0; type < VtSceneEvent_Type_Count; ++type)
        EXPECT_TRUE(covered->EventEnable_Get(type)) << "event type " << type;
    log.Clear();
    SendEveryEvent(*manager, log);
    // Nine is one record for each event that SendEveryEvent sends.
    EXPECT_EQ(9u, KindsOf(log, "Covered").size());
}

TEST_F(SceneManagerStack, NoTouchReachesATopSceneThatRefusesTouches)
{
    AddScene(0, "Covered");
    RecordingScene* top = AddScene(1, "Top");
    top->AcceptTouches(false);
    manager->Scene_Set(0, false, true);
    manager->Push(1, false, true, true, true);
    RunFrame();

    manager->Event_Touch();

    EXPECT_EQ(0, log.Count("Top", VtSceneEvent_Type_Touch));
    // A touch refused by the top scene is dropped and not offered to the scene below, although
    // that scene keeps both drawing and updating.
    EXPECT_EQ(0, log.Count("Covered", VtSceneEvent_Type_Touch));
}

// Runs `work` on a thread; false when it has not finished within a few seconds.
bool FinishesInTime(std::function<void()> work)
{
    // Shared with the thread, because after a timeout the thread is still running when this
    // function has returned and its locals are gone.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // Detached because joining a deadlocked thread would block the test as well.
    std::thread([work, done] {
        work();
        done->set_value();
    }).detach();
    return finished.wait_for(std::chrono::duration<double>(testsupport::kWaitLimitSeconds)) ==
           std::future_status::ready;
}

TEST_F(SceneManagerStack, StackChangesRequestedFromInitializeAndFinalizeDoNotDeadlock)
{
    RecordingScene* first = AddScene(0, "First");
    RecordingScene* second = AddScene(1, "Second");
    AddScene(2, "Third");
    // This request is made while the queue is being applied, and it is still carried out in the
    // same update: First is finalised and Second initialised before any scene is updated.
    first->OnEvent(VtSceneEvent_Type_Initialize, [this] { manager->Scene_Set(1, true, true); });
    // The same from a finalise: the pop below removes Second, whose handler pushes Third, so Third
    // is on the stack and drawn in that very frame.
    second->OnEvent(VtSceneEvent_Type_Finalize, [this] { manager->Push(2, false, true); });
    manager->Scene_Set(0, false, true);

    bool finished = FinishesInTime([this] {
        RunFrame();
        manager->Pop(true, false);
        RunFrame();
    });
    if (!finished) {
        std::fprintf(stderr, "a stack change requested while requests are applied never finished\n");
        // The stuck thread still uses the fixture and its manager, so the test cannot just fail
        // and let them be destroyed. This ends the process at once, without running destructors.
        std::_Exit(1);
    }
    EXPECT_EQ((std::vector<std::string>{"Third"}), Stack());
    EXPECT_EQ(
        (std::vector<std::string>{"First.initialize", "First.finalize", "Second.initialize", "Second.update",
                                  "Second.draw", "Second.finalize", "Third.initialize", "Third.update", "Third.draw"}),
        log.Sequence());
}

TEST_F(SceneManagerStack, LogLinesFollowTheMasterSwitch)
{
    for (bool masterSwitch : {true, false}) {
        SCOPED_TRACE(masterSwitch ? "master switch on" : "master switch off");
        manager = std::make_unique<VtSceneManager>();
        manager->SetMasterSwitch(masterSwitch);
        AddScene(0, "S");
        testsupport::LogCapture capture;
        manager->Scene_Set(0, false, true);
        RunFrame();
        if (masterSwitch) {
            // Setting a scene on an empty stack is logged as a set and then as a push, followed by
            // a listing of the stack. The top is given as an index, so a single scene shows 0.
            EXPECT_EQ((std::vector<std::string>{"VtSceneManager < S > is set ...... VtSceneEvent_Type_Scene_Set",
                                                "VtSceneManager < S > is pushed ...... "
                                                "VtSceneEvent_Type_SceneStack_Push",
                                                "     Scene Stack Top : 0", "        0 :  < S > , initialized : true"}),
                      capture.Lines());
        } else {
            EXPECT_EQ(0u, capture.Count());
        }
    }
}

TEST_F(SceneManagerStack, RegisteringTheSameSceneTwiceKeepsOneEntry)
{
    RecordingScene* scene = AddScene(4, "S");
    manager->Scene_Register(scene);
    // A different scene under an id already taken does not replace the first one.
    AddScene(4, "Other");
    EXPECT_EQ(scene, manager->Scene_Find(4));
    // The test registered nothing under -1; the manager brings this scene itself.
    EXPECT_STREQ("VtSceneManager Animation", manager->Scene_Find(-1)->Name_Get());
}

} // namespace
