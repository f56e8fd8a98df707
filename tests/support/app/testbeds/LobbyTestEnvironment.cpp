/*
 * Plays the host for lobby scenes: it fills the bundle, loads the tables, sets the time, and then
 * moves frames and touches by hand. Each frame steps both clocks by the same amount before
 * anything updates. Popups come ahead of the scene for updates and touches but are drawn after it,
 * so they lie on top. The real-time source is static, so two environments alive at once would
 * replace each other's.
 */
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/battle/Scene.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "port/core/Clock.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/sprites/FixtureCache.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/PopupSheet.h"
#include "tests/support/sprites/SpriteFixtureBundle.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <gtest/gtest.h>

#include <ctime>

namespace testsupport {

LobbyTestEnvironment::LobbyTestEnvironment(Pixels pixels) : m_sprites(pixels)
{
    PrepareGameFiles(Bundle());
    SetLocalTime(2024, 3, 5, 12, 0);
}

LobbyTestEnvironment::~LobbyTestEnvironment()
{
    // The installed source holds this, so it must be removed before the object goes, or the next
    // clock read would use a dead member.
    port::Clock::SetRealTimeSource({});
}

void LobbyTestEnvironment::PrepareGameFiles(const std::string& bundle)
{
    EXPECT_TRUE(FixtureCache::Fill(bundle, "lobby-sprites", [](const std::string& folder) {
        bool written = LobbySpriteFixtures::Write(folder);
        // The call stands left of the && so that it runs even when an earlier set failed; the
        // other way round, one failure would skip the rest.
        written = SpriteFixtureBundle::Write(folder) && written;
        written = PopupSheet::Write(folder) && written;
        return UiSpriteFixtures::Write(folder) && written;
    }));
    InstallMinimumGameData();
    GameDataTable::GetInstance()->RegisterSpriteFiles();
}

void LobbyTestEnvironment::SetLocalTime(int year, int month, int day, int hour, int minute)
{
    std::tm date = {};
    // A tm counts years from 1900 and months from 0, so 2024 and 3 become 124 and 2. timegm reads
    // the fields as UTC, whereas mktime would apply the machine's zone.
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = hour;
    date.tm_min = minute;
    m_realTime = static_cast<double>(timegm(&date));
    // The source reads the member on each call, so Tick moves the real clock just by adding to it.
    port::Clock::SetRealTimeSource([this] { return m_realTime; });
}

void LobbyTestEnvironment::Tick()
{
    m_clock.Frame(kFrameSeconds);
    m_realTime += kFrameSeconds;
}

void LobbyTestEnvironment::Frame(Scene& scene)
{
    Tick();
    PopupManager::GetInstance()->Update();
    scene.Update();
    Draw(scene);
}

void LobbyTestEnvironment::Frame()
{
    Tick();
    PopupManager::GetInstance()->Update();
    DrawPopups();
}

void LobbyTestEnvironment::Frames(Scene& scene, int count)
{
    for (int i = 0; i < count; ++i)
        Frame(scene);
}

void LobbyTestEnvironment::Draw(Scene& scene)
{
    Vtgraphic_Clear(1.0, 1.0, 1.0);
    scene.Draw(0);
    PopupManager::GetInstance()->Draw();
}

void LobbyTestEnvironment::DrawPopups()
{
    Vtgraphic_Clear(1.0, 1.0, 1.0);
    PopupManager::GetInstance()->Draw();
}

void LobbyTestEnvironment::Touch(Scene& scene, int phase, VtPoint at)
{
    // The inner Touch has already injected the event into the host, so the scene's call carries no
    // point; a touch taken by a popup stops here.
    if (!Touch(phase, at))
        scene.Touch(0);
}

bool LobbyTestEnvironment::Touch(int phase, VtPoint at)
{
    m_host.InjectTouch(phase, {m_finger.Next(phase, at)});
    return PopupManager::GetInstance()->Touch();
}

void LobbyTestEnvironment::Tap(Scene& scene, VtPoint at)
{
    Touch(scene, kBegan, at);
    // This frame keeps press and release apart, so a tap costs two frames, or 1/30 second on both
    // clocks.
    Frame(scene);
    Touch(scene, kEnded, at);
    Frame(scene);
}

void LobbyTestEnvironment::RunMainTasks()
{
    m_host.RunPendingMainTasks();
}

void LobbyTestEnvironment::UseTutorialScript(const std::string& document)
{
    m_sprites.WriteBundleFile(TutorialManager::kScriptName, document);
    // Release comes before Initialize so that the new file replaces the script already read.
    TutorialManager::GetInstance()->Release();
    TutorialManager::GetInstance()->Initialize();
}

} // namespace testsupport
