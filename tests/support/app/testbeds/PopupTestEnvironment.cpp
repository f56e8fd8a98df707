/*
 * Runs the popup manager without a scene: the constructor puts the popup sheet in the bundle and
 * registers the sprite files, Frame steps the clock and updates, and Touch injects an event and
 * hands it to the popups.
 */
#include "tests/support/app/testbeds/PopupTestEnvironment.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "tests/support/sprites/PopupSheet.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// Longer than the opening bounce, with its last update.
constexpr double kOpeningSeconds = 0.25;

} // namespace

PopupTestEnvironment::PopupTestEnvironment(Pixels pixels) : m_sprites(pixels)
{
    EXPECT_TRUE(PopupSheet::Write(m_sprites.Bundle()));
    GameDataTable::GetInstance()->RegisterSpriteFiles();
}

void PopupTestEnvironment::Frame(double seconds)
{
    m_clock.Frame(seconds);
    PopupManager::GetInstance()->Update();
}

void PopupTestEnvironment::PassOpening()
{
    // 0.25 s in steps of 1/60 s comes to about 15 frames, each with its own popup update.
    for (double elapsed = 0.0; elapsed < kOpeningSeconds; elapsed += kFrameSeconds)
        Frame();
}

void PopupTestEnvironment::Draw()
{
    Vtgraphic_Clear(1.0, 1.0, 1.0);
    PopupManager::GetInstance()->Draw();
}

bool PopupTestEnvironment::Touch(int phase, VtPoint at)
{
    m_host.InjectTouch(phase, {m_finger.Next(phase, at)});
    return PopupManager::GetInstance()->Touch();
}

bool PopupTestEnvironment::Tap(VtPoint at)
{
    // Both results are stored first, so the ended touch is sent even when the popups refuse the
    // began one and no finger is left down.
    const bool began = Touch(kBegan, at);
    const bool ended = Touch(kEnded, at);
    return began && ended;
}

} // namespace testsupport
