/*
 * Keeps a rain of spinning drops going, each one driven by a position tween and a spin tween that
 * Spawn starts with the same duration. Update adds at most one drop per call, advances the tweens
 * and then removes finished drops, which makes room for new ones. Draw only reads the current
 * tween values.
 */
#include "game/foundation/ui/ParticleRain.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtMath.h"
#include "engine/platform/system/VtRandom.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/RainDrop.h"
#include "game/foundation/ui/Tween.h"

#include <algorithm>

namespace {

constexpr int kSymbolCount = 2;

// The spin of a drop: about the x axis, the y axis or both.
VtPoint SpinEnd(float spin)
{
    const int r = VtRandom::Percent();
    if (r < 33)
        return VtPoint::Make(spin, 0.0);
    // Rolls below 33 have already returned, so this branch takes 33 to 65.
    if (r <= 65)
        return VtPoint::Make(0.0, spin);
    return VtPoint::Make(spin, spin);
}

} // namespace

ParticleRain::ParticleRain()
{
    m_kind = 1;
}

void ParticleRain::Release()
{
    // Stops later updates from spawning again, so the cleared list stays empty.
    m_stopping = true;
    m_elements.clear();
    m_released = true;
}

void ParticleRain::Update()
{
    // With a maximum of 30 the rain fills over 30 updates rather than all at once.
    if (GetElementCount() < m_maxCount && !m_stopping)
        Spawn();
    for (std::unique_ptr<RainDrop>& drop : m_elements) {
        drop->position.Update();
        drop->spin.Update();
    }
    // Runs after the tweens have advanced, so a drop goes in the same update in which both of them
    // end.
    m_elements.erase(std::remove_if(m_elements.begin(), m_elements.end(),
                                    [](const std::unique_ptr<RainDrop>& drop) {
                                        return !drop->position.IsActive() && !drop->spin.IsActive();
                                    }),
                     m_elements.end());
}

void ParticleRain::Spawn()
{
    const VtRect screen = VtDevice_GetScreenRect();
    const VtMath* math = VtMath::GetInstance();
    const float x0 = static_cast<float>(VtRandom::Range(0, static_cast<int>(screen.width)));
    const float length = static_cast<float>(VtRandom::Range(0, static_cast<int>(screen.height)));
    // Angles 75 to 104 lie around 90, where the cosine is 0: a length of 400 at 90 moves the drop
    // 400 along y and leaves x alone.
    const int angle = VtRandom::Range(75, 105);
    const int seconds = VtRandom::Range(3, 10);
    // Grows with the duration, so drops turn at nearly one turn a second: 3 seconds give 1079
    // degrees.
    const float spin = static_cast<float>(seconds * 360 - 1);

    std::unique_ptr<RainDrop> drop(new RainDrop());
    drop->position.Start(x0, 0.0f, x0 + length * static_cast<float>(math->Cos(angle)),
                         length * static_cast<float>(math->Sin(angle)), static_cast<float>(seconds), Tween::kLinear);
    const VtPoint spinEnd = SpinEnd(spin);
    drop->spin.Start(0.0f, 0.0f, static_cast<float>(spinEnd.x), static_cast<float>(spinEnd.y),
                     static_cast<float>(seconds), Tween::kLinear);
    drop->symbolIndex = VtRandom::Range(0, kSymbolCount);
    m_elements.push_back(std::move(drop));
}

void ParticleRain::Draw()
{
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(kSheetParticle);
    // Without the sheet nothing is drawn, but the drops keep moving in Update.
    if (!sprite)
        return;
    for (const std::unique_ptr<RainDrop>& drop : m_elements) {
        const VtPoint& at = drop->position.current;
        const VtPoint& turn = drop->spin.current;
        sprite->DrawSymbolScaled(drop->symbolIndex, at.x, at.y, turn.x, turn.y, 0.0, 1.0, 1.0, 1.0,
                                 SpriteDataManager::kFlipNone);
    }
}
