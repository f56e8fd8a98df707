/*
 * Boots the game's start-up in a test and walks it to the log-in buttons and on to the next scene.
 * The constructors prepare the folders, texts, player record and scene builder, then wait for the
 * platform's answer; Start puts the host scene on and runs its first frame. After that the launch
 * and sign-in methods build on RunUntil, which alternates a condition with frames, and on popup
 * lookups by type.
 */
#include "tests/support/app/StartupDriver.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "engine/scene/VantrelSceneLogo.h"
#include "engine/scene/VantrelSceneManager.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "game/startup/GameSceneFactory.h"
#include "game/startup/SceneUpdate.h"
#include "port/app/MainThreadQueue.h"
#include "tests/support/app/SceneIndex.h"
#include "tests/support/app/TestProgress.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/recorders/RecordingGameScene.h"
#include "tests/support/sprites/FixtureCache.h"
#include "tests/support/sprites/PopupSheet.h"
#include "tests/support/sprites/SpriteFixtureBundle.h"
#include "tests/support/sprites/UiSpriteFixtures.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SampleGameData.h"
#include "tests/support/text/TextTableWriter.h"

#include <chrono>
#include <thread>

namespace testsupport {

namespace {

constexpr int kCurrentLanguageButton = 52;
// The patch downloads are kept for 2.5 s after the buttons show; they answer afterwards.
constexpr int kPatchHoldFrames = 160;

// Starts from an empty writer each time, so pairs given to an earlier UseTexts call are not
// carried over.
void WriteStartupTexts(const std::string& bundle, const std::vector<std::pair<std::string, std::string>>& extra)
{
    TextTableWriter texts;
    for (const auto& [key, text] : SampleGameData::StartupTexts())
        texts.Add(key, text);
    for (const auto& [key, text] : extra)
        texts.Add(key, text);
    texts.Write(bundle, "string_en.xml");
}

void WaitForTasks()
{
    // Transfers run in real time while frames do not wait for it; without this pause an idle loop
    // could use up its frame limit before an answer arrives.
    if (!port::MainThreadQueue::HasPending())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

StartupDriver::StartupDriver(PlatformStart start, Pixels pixels)
    : StartupDriver(start, pixels, std::make_unique<TestRoots>(), true)
{
}

StartupDriver::StartupDriver(const TestRoots& earlier)
    : StartupDriver(PlatformStart::Answered, Pixels::Unread,
                    std::make_unique<TestRoots>(earlier.Bundle(), earlier.Home()), false)
{
}

StartupDriver::StartupDriver(PlatformStart start, Pixels pixels, std::unique_ptr<TestRoots> roots, bool freshHome)
    : m_roots(std::move(roots)), m_gl(pixels)
{
    // Comes ahead of the game singletons below, since the refusal applies to the next SDK start.
    if (start == PlatformStart::Refused)
        m_publisher.RefuseNextStart();
    FixtureCache::Fill(m_roots->Bundle(), "startup-sprites", [](const std::string& folder) {
        bool written = SpriteFixtureBundle::Write(folder);
        // The write stands left of the && so that it runs even after an earlier one failed; one
        // failure still makes the whole result false.
        written = UiSpriteFixtures::Write(folder) && written;
        return PopupSheet::Write(folder) && written;
    });
    WriteStartupTexts(m_roots->Bundle(), {});
    UserDataManager::Initialize();
    // A later start on the same home skips this, which keeps the language its record holds.
    if (freshHome)
        UserDataManager::GetInstance()->GetOptions()->languageIndex = 0;
    GameDataTable::GetInstance()->RegisterSpriteFiles();
    // Needs the text table written above.
    TextScript::GetInstance()->Load(0);
    VantrelSceneLogo::GetInstance();
    RecordingGameScene::SetBuilderLog(&m_sceneLog);
    RXProjectSceneMain::GetInstance()->SetSceneBuilder(&StartupDriver::Build);
    // The scene manager starts with the debug log off.
    VantrelSceneManager::GetInstance();
    VtDebug_Enable(1);
    SocialManager::GetInstance();
    WaitForPlatformAnswer();
}

void StartupDriver::WaitForPlatformAnswer()
{
    // Bounded by the clock, not by frames, as only main-thread tasks run here and no scene is
    // shown yet. Running out of time raises no failure: construction simply ends.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitLimitSeconds);
    while (!g_bPlatformReady.load() && FindPopup(kPopupMessageBox) == -1 &&
           std::chrono::steady_clock::now() < deadline) {
        WaitForTasks();
        m_host.RunMainThreadTasks();
    }
}

StartupDriver::~StartupDriver()
{
    RXProjectSceneMain::GetInstance()->SetSceneBuilder(nullptr);
}

::Scene* StartupDriver::Build(int index)
{
    // Only the start-up index gets the real scene; the others get recorders, so leaving start-up
    // loads no further game scene.
    return index == kStartupScene ? GameSceneFactory::Build(index) : RecordingGameScene::Build(index);
}

void StartupDriver::Start()
{
    VantrelSceneManager::GetInstance()->Scene_Set(RXProjectSceneMain::kSceneId, false, true);
    m_host.Frame();
}

bool StartupDriver::RunUntil(const std::function<bool()>& done, int maxFrames, const char* file, int line)
{
    TestProgress::Wait wait("a condition, at most " + std::to_string(maxFrames) + " frames", file, line);
    // The condition is asked before each frame and once more after the last: with maxFrames 3 that
    // is up to four checks around three frames, and with 0 a single check.
    for (int frame = 0; frame < maxFrames; ++frame, wait.Frame()) {
        if (done())
            return true;
        WaitForTasks();
        m_host.Frame();
        TestProgress::GameSceneShown();
    }
    return done();
}

bool StartupDriver::RunUntilStep(int step, int maxFrames)
{
    // The default file and line are taken here, so a wait reports this call and not the test's.
    return RunUntil([this, step] { return Step() == step; }, maxFrames);
}

bool StartupDriver::SkipPatching(std::string* error)
{
    UserDataManager::GetInstance()->SetLanguageChosen(true);
    return MinimumGameData().WriteInto(SaveFolder(), error);
}

bool StartupDriver::StartToLoginButtons(int maxFrames)
{
    Start();
    return RunUntil([this] { return LoginButtonsShown(); }, maxFrames);
}

bool StartupDriver::LoginButtonsShown() const
{
    // Step is -1 without a start-up scene, so the comparison also guards the pointer used after
    // it.
    return Step() == SceneUpdate::kStepLogin && StartupScene()->AreLoginButtonsShown();
}

void StartupDriver::UseTexts(const std::vector<std::pair<std::string, std::string>>& extra)
{
    // The file must be written first, because Load is what brings the new texts into use.
    WriteStartupTexts(m_roots->Bundle(), extra);
    TextScript::GetInstance()->Load(0);
}

bool StartupDriver::SignInAsGuest()
{
    const SceneUpdate* scene = StartupScene();
    if (!scene)
        return false;
    const VtRect guest = scene->GetLoginButtonRect(1);
    m_host.Tap(guest.x + guest.width / 2, guest.y + guest.height / 2);
    // Gives the scene frames to take the tap and open its prompt. If none opened, FindPopup yields
    // -1 and the click fails.
    Frames(2);
    return ClickPopupButton(FindPopup(kPopupMessageBox), SceneUpdate::kOkButton);
}

bool StartupDriver::FirstLaunchAsGuest(int maxFrames)
{
    return LaunchAsGuest(maxFrames, true);
}

bool StartupDriver::LaunchAgainAsGuest(int maxFrames)
{
    return LaunchAsGuest(maxFrames, false);
}

bool StartupDriver::LaunchAsGuest(int maxFrames, bool languagePopupRequired)
{
    Start();
    // A first launch waits for the language popup alone; a later one also accepts the log-in
    // buttons, as the popup may not come.
    if (!RunUntil([&] { return FindPopup(kPopupLanguage) != -1 || (!languagePopupRequired && LoginButtonsShown()); },
                  maxFrames))
        return false;
    const int languagePopup = FindPopup(kPopupLanguage);
    if (languagePopup != -1 && !ClickPopupButton(languagePopup, kCurrentLanguageButton))
        return false;
    // Each wait gets the full maxFrames, so a launch may take about three times that many frames.
    if (!RunUntil([this] { return LoginButtonsShown(); }, maxFrames))
        return false;
    // At 1/60 s a frame, 160 frames last about 2.67 s, just past the 2.5 s hold.
    Frames(kPatchHoldFrames);
    return SignInAsGuest() && RunUntil([this] { return SceneIndex() != kStartupScene; }, maxFrames);
}

bool StartupDriver::ClickPopupButton(int handle, int id)
{
    return PopupInspector::ClickButton(handle, id);
}

int StartupDriver::FindPopup(int type) const
{
    int found = -1;
    for (const PopupListing& popup : PopupInspector::List()) {
        // The search goes on after a match, so the last one listed wins: with handles 3 and 7 of
        // the same type, the result is 7.
        if (popup.type == type)
            found = popup.handle;
    }
    return found;
}

SceneUpdate* StartupDriver::StartupScene() const
{
    // The cast gives null for a recording scene as well as for no scene at all.
    return dynamic_cast<SceneUpdate*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

int StartupDriver::Step() const
{
    const SceneUpdate* scene = StartupScene();
    return scene ? scene->GetStep() : -1;
}

int StartupDriver::SceneIndex() const
{
    return RXProjectSceneMain::GetInstance()->GetSceneIndex();
}

int StartupDriver::EngineSceneId() const
{
    const VtScene* top = VantrelSceneManager::GetInstance()->Top();
    return top ? top->ID_Get() : -1;
}

std::string StartupDriver::SaveFolder() const
{
    return UserDataManager::GetInstance()->GetSaveFolderPath();
}

} // namespace testsupport
