/*
 * Runs the application against a local world server and drives it frame by frame with touches, as
 * a test's player would. Launch prepares the folders and the world before it starts the
 * application, which lives in m_windowed when a display was given and in m_app otherwise. Taps,
 * holds and drags go through Finger and RunFrame, which hide that difference from the rest.
 * RunSecondLaunch runs the current test again in a child process over the same folders, and there
 * the constructor takes control and ends the process. The world's log is shared with the server's
 * callback and guarded by m_logMutex.
 */
#include "tests/support/app/MainRoadApp.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "port/app/MainThreadQueue.h"
#include "port/app/TouchPoint.h"
#include "port/gl/EglPbufferContext.h"
#include "port/graphics/PngWriter.h"
#include "port/ui/DialogLayer.h"
#include "tests/support/app/ChildTestRun.h"
#include "tests/support/app/SampleBundle.h"
#include "tests/support/app/TestProgress.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/sdk/SdkConfigurationList.h"
#include "tools/local_world/publisher/GameServiceScript.h"
#include "tools/local_world/scripts/LoginScripts.h"
#include "tools/local_world/store/WorldStore.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr const char* kOutputFolder = "MainRoad";
// Where the process of a second launch finds the first launch's folders.
constexpr const char* kSecondLaunchHome = "GLIMMERFOLK_SECOND_LAUNCH_HOME";
constexpr const char* kSecondLaunchBundle = "GLIMMERFOLK_SECOND_LAUNCH_BUNDLE";
// Kept apart from kOutputFolder, so a test's pictures from a window do not replace those it takes
// without one.
constexpr const char* kWindowOutputFolder = "MainRoadInAWindow";
// Seeds the world's draws; the first two item upgrades it draws succeed.
constexpr uint32_t kWorldSeed = 42;
// The first lesson's stage, cleared with one star.
constexpr localworld::StageRecord kFirstLessonCleared = {0, 0, 1, 60, 1};
// Used only when the world has no account for the returning guest yet.
constexpr const char* kGuestNickname = "Guest";

} // namespace

MainRoadApp::MainRoadApp(std::string sampleBundleProgram, Road secondLaunch, double scale, LaunchedApp::Pace pace,
                         int width, int height)
    : MainRoadApp(std::move(sampleBundleProgram), std::move(secondLaunch), scale, pace, width, height, nullptr)
{
}

// Only the display's address is kept, so the display must outlive the last frame and screenshot
// taken here.
MainRoadApp::MainRoadApp(std::string sampleBundleProgram, Road secondLaunch, const XvfbDisplay& window)
    : MainRoadApp(std::move(sampleBundleProgram), std::move(secondLaunch), kWindowScale, LaunchedApp::Pace::Window,
                  kWidth, kHeight, &window)
{
}

// In a second launch's process this constructor does not return: the road runs inside it and the
// process exits. Whatever a test does after constructing the object therefore happens in the first
// process only.
MainRoadApp::MainRoadApp(std::string sampleBundleProgram, Road secondLaunch, double scale, LaunchedApp::Pace pace,
                         int width, int height, const XvfbDisplay* window)
    : m_sampleBundleProgram(std::move(sampleBundleProgram)), m_secondLaunch(std::move(secondLaunch)), m_scale(scale),
      m_pace(pace), m_width(width), m_height(height), m_window(window)
{
    const char* home = std::getenv(kSecondLaunchHome);
    const char* bundle = std::getenv(kSecondLaunchBundle);
    // Both variables must be present; with one alone the process counts as a first launch and gets
    // folders of its own.
    if (home && bundle) {
        m_roots.emplace(bundle, home);
        RunAsTheSecondLaunch();
    }
    m_roots.emplace();
}

MainRoadApp::~MainRoadApp()
{
    // The application goes before the world whose addresses it was given. The world goes before
    // the members are destroyed, because its log callback still uses m_logMutex and m_worldLog.
    m_app.reset();
    m_windowed.reset();
    m_world.reset();
}

// Starts no world and writes no settings: the first launch left settings.json in the home folder,
// and its world keeps serving while RunSecondLaunch waits. m_world stays empty here, so the road
// must not call what needs it.
void MainRoadApp::RunAsTheSecondLaunch()
{
    LaunchApplication();
    m_secondLaunch(*this);
    WaitFrameIdle();
    // The exit status is how the road's failed expectations reach the parent process.
    const int status = ::testing::Test::HasFailure() ? 1 : 0;
    // _exit flushes no stdio buffers, so without these calls the last failure messages could be
    // lost.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
}

// Needs a running test, since the child is started by the test's full name, and this process's
// world must still be up. Returns true only if the child passed.
bool MainRoadApp::RunSecondLaunch(double timeoutSeconds)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return false;
    // Sends out what is buffered here first, so that it comes before the child's own output.
    std::fflush(stdout);
    std::fflush(stderr);
    // The child's own report shows only its failures.
    ChildTestRun launch(
        std::string(test->test_suite_name()) + "." + test->name(),
        {{kSecondLaunchHome, m_roots->Home()}, {kSecondLaunchBundle, m_roots->Bundle()}, {"GTEST_BRIEF", "1"}});
    // Scaled before the wait, so the failure message below names the limit really applied.
    timeoutSeconds *= GLIMMERFOLK_HANG_FACTOR;
    const TestProgress::Wait wait("the second launch's process");
    const ChildTestRun::End end = launch.Wait(timeoutSeconds);
    // Only a hang is reported here. Any other bad end shows just in the false result, which the
    // caller has to check.
    if (end == ChildTestRun::End::Hung)
        ADD_FAILURE() << "the second launch took longer than " << timeoutSeconds << " s";
    return end == ChildTestRun::End::Passed;
}

// Stops at the first step that fails and leaves that step's message in error, which must not be
// null. The settings come after the world because they hold the addresses it serves on.
bool MainRoadApp::Launch(std::string* error)
{
    // The bundle first: the world's language archives carry its sheets of each language.
    if (!WriteBundle(error) || !StartWorld(error) || !WriteSettings(error))
        return false;
    LaunchApplication();
    if (m_windowed && !m_windowed->IsRunning()) {
        *error = "the window driver ended at its start (see its line above)";
        return false;
    }
    return true;
}

bool MainRoadApp::StartWorld(std::string* error)
{
    localworld::LocalWorldDef def;
    // Port 0 leaves the choice of a free port to the system, so tests that run at once do not
    // collide; WriteSettings asks the started world for the resulting address.
    def.port = 0;
    def.tlsPort = 0;
    def.dataFolder = WorldDataFolder();
    def.bundle = m_roots->Bundle();
    // The same chances on every run.
    def.randomSeed = kWorldSeed;
    // The lock lets the server add a line while a test copies the log through WorldLog.
    def.log = [this](const std::string& line) {
        std::lock_guard<std::mutex> lock(m_logMutex);
        m_worldLog.push_back(line);
    };
    m_world = std::make_unique<localworld::LocalWorldServer>(def);
    if (m_world->Start())
        return true;
    *error = "the local world did not start: " + m_world->Error();
    return false;
}

bool MainRoadApp::WriteBundle(std::string* error) const
{
    if (SampleBundle::Write(m_sampleBundleProgram, m_roots->Bundle()))
        return true;
    *error = "the sample bundle was not written";
    return false;
}

bool MainRoadApp::WriteSettings(std::string* error) const
{
    if (!SdkConfigurationList::WriteSample(m_roots->Bundle(), m_world->Publisher().ConfigurationUrl())) {
        *error = "the SDK's configuration list was not written";
        return false;
    }
    if (!localworld::GameServiceScript::Write(WorldDataFolder(), error))
        return false;
    Json::Value settings(Json::objectValue);
    settings["content_server_url"] = m_world->BaseUrl();
    settings["http_ca_file"] = m_world->Publisher().CertificatePath();
    settings["help_site_url"] = m_world->Publisher().HelpSiteUrl();
    settings["game_center_available"] = true;
    // Has to name the file that GameServiceScript::Write has just put in the world's data folder.
    settings["game_center_script"] = WorldDataFolder() + "/" + localworld::GameServiceScript::kFileName;
    settings["store_mode"] = "sandbox";
    TestRoots::WriteFile(m_roots->Home() + "/settings.json", Json::writeString(Json::StreamWriterBuilder(), settings));
    return true;
}

// Writes straight into the world's database file. An account that exists is kept as it is and only
// gets the stage; nickname and publisher matter only when one is made. A failed open ends this
// function alone, and the caller runs on.
void MainRoadApp::AccountHasPlayedTheFirstLesson(const std::string& email, const std::string& nickname,
                                                 std::optional<int> publisher) const
{
    localworld::WorldStore store;
    std::string error;
    ASSERT_TRUE(store.Open(WorldDataFolder() + "/world.sqlite", &error)) << error;
    // One transaction holds both writes, so a new account and its stage are stored together.
    store.InTransaction([&] {
        std::optional<localworld::AccountRecord> account = store.FindAccount(email);
        if (!account)
            account = localworld::LoginScripts::Make(store, email, nickname, publisher);
        store.PutStage(account->seq, kFirstLessonCleared);
    });
}

void MainRoadApp::GuestHasPlayedTheFirstLesson() const
{
    // The same kReturningGuest goes into the guest file and serves as the account's key in the
    // world, which ties the two together.
    TestRoots::WriteFile(std::string(UserDataManager::GetInstance()->GetSaveFolderPath()) + "/" +
                             SocialCorvaneS::kOldGuestFile,
                         kReturningGuest);
    AccountHasPlayedTheFirstLesson(kReturningGuest, kGuestNickname, std::nullopt);
}

// Fills exactly one of m_windowed and m_app; the other methods choose between them by testing
// m_windowed.
void MainRoadApp::LaunchApplication()
{
    if (m_window) {
        m_windowed =
            std::make_unique<WindowedApp>(m_roots->Bundle(), m_roots->Home(), kWindowWidth, kWindowHeight, m_scale);
        return;
    }
    // Turns pixels into points by the scale, dropping any fraction: a width of 1135 at scale 2 is
    // passed as 567.
    m_app = std::make_unique<LaunchedApp>(LaunchedApp::AsTheProgram{}, m_roots->Bundle(), m_roots->Home(),
                                          static_cast<int>(m_width / m_scale), static_cast<int>(m_height / m_scale),
                                          m_scale, m_pace);
}

void MainRoadApp::WaitFrameIdle()
{
    if (m_windowed)
        m_windowed->app.WaitFrameIdle();
    else
        m_app->host.WaitFrameIdle();
}

void MainRoadApp::Frame()
{
    RunFrame();
}

// Returns how many display refreshes the frame took: a fixed number in a window, otherwise what
// the application reports.
int MainRoadApp::RunFrame()
{
    int refreshes = WindowedApp::kRefreshesPerFrame;
    if (m_windowed)
        m_windowed->Frame();
    else
        refreshes = m_app->Frame();
    TestProgress::GameSceneShown();
    const int index = SceneIndex();
    // Notes a scene only when its index changes, and only while a game scene exists: frames in
    // scenes 3, 3, 5, 3 are kept as 3, 5, 3.
    if (RXProjectSceneMain::GetInstance()->GetGameScene() && (m_shownScenes.empty() || m_shownScenes.back() != index))
        m_shownScenes.push_back(index);
    return refreshes;
}

void MainRoadApp::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        Frame();
}

// Runs whole frames, so it can pass the count: at 2 refreshes a frame, a count of 3 takes two
// frames and 4 refreshes.
void MainRoadApp::Refreshes(int count)
{
    for (int passed = 0; passed < count;)
        passed += RunFrame();
}

bool MainRoadApp::RunUntil(const std::function<bool()>& done, int maxFrames, const char* file, int line)
{
    TestProgress::Wait wait("a condition, at most " + std::to_string(maxFrames) + " frames", file, line);
    const auto floor = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitLimitSeconds);
    // The wait ends only when the frames and the time are both used up. Fast frames thus cannot
    // exhaust it before slower work on other threads has had kWaitLimitSeconds. The condition is
    // tested before each frame, so one that already holds costs none.
    for (int frame = 0; frame < maxFrames || std::chrono::steady_clock::now() < floor; ++frame, wait.Frame()) {
        if (done())
            return true;
        // With nothing queued for the main thread, a short sleep gives other threads time to
        // produce something.
        if (!port::MainThreadQueue::HasPending())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frame();
    }
    // The last frame may have met the condition after its test at the top of the loop.
    if (done())
        return true;
    const std::vector<std::string> world = WorldLog();
    std::fprintf(stderr, "%s:%d: the wait ran out; the local world's last lines:\n", file, line);
    // Starts at the eighth line from the end, or at 0 for a short log, as the unsigned subtraction
    // would wrap: 20 lines start at 12, 5 lines at 0.
    for (size_t i = world.size() > 8 ? world.size() - 8 : 0; i < world.size(); ++i)
        std::fprintf(stderr, "  %s\n", world[i].c_str());
    return false;
}

// Maps screen units to pixels inside the view: with a view at x 100, 800 wide, and a screen 400
// wide, x 50 becomes 100 + 50 * 800 / 400 = 200.
port::TouchPoint MainRoadApp::ViewPoint(double x, double y)
{
    const VtRect view = VtDevice_GetViewRect();
    const VtRect screen = VtDevice_GetScreenRect();
    return PixelPoint(view.x + x * view.width / screen.width, view.y + y * view.height / screen.height);
}

port::TouchPoint MainRoadApp::PixelPoint(double x, double y)
{
    port::TouchPoint point;
    point.x = point.previousX = x;
    point.y = point.previousY = y;
    return point;
}

// The callers here pass phase 0 to put the finger down, 1 to move it and 3 to lift it. In a window
// each call also runs a frame, so a Press takes four frames there and two otherwise.
void MainRoadApp::Finger(int phase, const port::TouchPoint& point)
{
    if (!m_windowed) {
        m_app->host.InjectTouch(phase, {point});
        return;
    }
    // The window's driver takes the event from SDL's queue only after starting its next frame,
    // which may read the touches before or after it: one frame later every frame sees it, as a
    // person's press lasts longer than a frame.
    m_windowed->Mouse(phase, point.x, point.y);
    Frame();
}

void MainRoadApp::Press(const port::TouchPoint& point)
{
    Finger(0, point);
    // A frame between the two touches lets the application see the finger down before it is
    // lifted.
    Frame();
    Finger(3, point);
    Frame();
}

void MainRoadApp::Tap(double x, double y)
{
    Press(ViewPoint(x, y));
}

bool MainRoadApp::Hold(double x, double y, const std::function<bool()>& done, int maxFrames, const char* file, int line)
{
    const port::TouchPoint point = ViewPoint(x, y);
    Finger(0, point);
    const bool held = RunUntil(done, maxFrames, file, line);
    // The finger is lifted even when the wait ran out, so the next touch does not begin with one
    // still down.
    Finger(3, point);
    Frame();
    return held;
}

// Moves in equal shares, one frame each: from 0 to 100 in 4 steps it passes 25, 50, 75 and 100.
// With steps at 0 the finger goes down and up at the start point.
void MainRoadApp::Drag(double fromX, double fromY, double toX, double toY, int steps)
{
    port::TouchPoint point = ViewPoint(fromX, fromY);
    Finger(0, point);
    Frame();
    for (int step = 1; step <= steps; ++step) {
        const double share = static_cast<double>(step) / steps;
        const port::TouchPoint previous = point;
        point = ViewPoint(fromX + (toX - fromX) * share, fromY + (toY - fromY) * share);
        // Each move carries the point before it, from which the distance moved can be told.
        point.previousX = previous.x;
        point.previousY = previous.y;
        Finger(1, point);
        Frame();
    }
    // The finger lifts where it stopped, so the release itself adds no movement.
    point.previousX = point.x;
    point.previousY = point.y;
    Finger(3, point);
    Frame();
}

void MainRoadApp::TapCentre(const VtRect& rect)
{
    Tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// Takes pixels, not the screen units of Tap. Without a window the press goes directly to the
// dialog layer instead of through the injected touches.
void MainRoadApp::TapOverlay(double x, double y)
{
    if (m_windowed) {
        Press(PixelPoint(x, y));
        return;
    }
    port::DialogLayer::PointerPress(x, y);
    Frame();
}

bool MainRoadApp::TapPopupButton(int handle, int id)
{
    if (!RunUntil([handle] { return PopupInspector::TakesTouches(handle); }, kPopupFrames)) {
        ADD_FAILURE() << "no touch reaches " << PopupInspector::State(handle);
        return false;
    }
    // RunUntil returns without another frame once its condition holds, so the popup is looked up
    // in the state just tested.
    const VtRect rect = PopupInspector::Find(handle)->ButtonRect(id);
    if (rect.width <= 0 || rect.height <= 0) {
        ADD_FAILURE() << PopupInspector::State(handle) << " has no button " << id;
        return false;
    }
    TapCentre(rect);
    return true;
}

// Succeeds only once the popup is gone, so it suits buttons that close it; use TapPopupButton for
// one that leaves it open.
bool MainRoadApp::AnswerPopup(int handle, int id)
{
    if (!TapPopupButton(handle, id))
        return false;
    if (RunUntil([handle] { return !PopupInspector::Find(handle); }, kPopupFrames))
        return true;
    ADD_FAILURE() << "button " << id << " was tapped, and " << PopupInspector::State(handle) << " is still open";
    return false;
}

// Returns -1 when no popup of the type is open; otherwise the last one listed counts as the
// newest.
int MainRoadApp::NewestPopup(int type)
{
    const std::vector<PopupListing> open = PopupInspector::OfType(type);
    return open.empty() ? -1 : open.back().handle;
}

int MainRoadApp::SceneIndex()
{
    return RXProjectSceneMain::GetInstance()->GetSceneIndex();
}

std::string MainRoadApp::ScreenshotPath(const std::string& name) const
{
    const char* output = std::getenv("GLIMMERFOLK_TEST_OUTPUT");
    // A variable that is set but empty counts as unset, and the pictures then go under the test's
    // own folders.
    const std::string base = output && *output ? output : m_roots->Base();
    // Each test's pictures in a folder of its own: tests that run at once take pictures of
    // the same name.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string folder = test ? std::string(test->test_suite_name()) + "." + test->name() : "";
    return base + "/" + (m_window ? kWindowOutputFolder : kOutputFolder) + "/" + folder + "/" + name;
}

bool MainRoadApp::Screenshot(const std::string& name)
{
    const std::string path = ScreenshotPath(name);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (m_windowed)
        return ScreenshotOfTheWindow(path);
    m_app->host.WaitFrameIdle();
    port::EglPbufferContext& surface = m_app->host.Surface();
    if (!surface.MakeCurrent())
        return false;
    // Drawn just before the pixels are read, so that open dialogs appear in the picture.
    port::DialogLayer::DrawOverlays();
    const std::vector<uint8_t> pixels = surface.ReadPixelsTopDown();
    // An EGL context can be current on only one thread at a time, so it is given up before the
    // slower PNG writing.
    surface.ReleaseCurrent();
    return port::PngWriter::Write(path, surface.PixelWidth(), surface.PixelHeight(), pixels);
}

bool MainRoadApp::ScreenshotOfTheWindow(const std::string& path) const
{
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    return m_window->ReadScreen(&pixels, &width, &height) && port::PngWriter::Write(path, width, height, pixels);
}

// Returns a copy made under the lock, so a caller can go through it while the server adds lines.
std::vector<std::string> MainRoadApp::WorldLog() const
{
    std::lock_guard<std::mutex> lock(m_logMutex);
    return m_worldLog;
}

} // namespace testsupport
