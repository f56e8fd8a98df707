/*
 * Runs the infinity battle's share of the interface, using the wave banner, rival box and pet
 * revival that belong to the interface itself. Setup must come before Update and Draw, which need
 * the card row; Start and Tap do nothing without it.
 */
#include "game/battle/hud/HudInfinityMode.h"

#include "game/battle/hud/InfinityCardRow.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/TimeManager.h"

namespace {

constexpr float kScoreRollSeconds = 1.0f;

} // namespace

HudInfinityMode::HudInfinityMode(InterfaceGame& hud) : m_hud(hud) {}

// Defined here, where InfinityCardRow is a complete type, as the unique_ptr needs to delete it.
HudInfinityMode::~HudInfinityMode() = default;

void HudInfinityMode::Setup()
{
    m_cardRow = std::make_unique<InfinityCardRow>(m_hud.m_screen);
}

void HudInfinityMode::Update()
{
    m_hud.StepWaveBanner(false);
    m_cardRow->Step(TimeManager::Now(), m_hud.m_waveBanner.GetWaveNumber(), m_hud.m_scene);
    RollScore();
    if (m_hud.m_cardStage) {
        m_hud.UpdateRival();
        m_hud.m_petRevival.Step();
    }
}

void HudInfinityMode::RollScore()
{
    m_scoreTween.Update();
    const auto score = static_cast<float>(UserDataManager::GetInstance()->GetInfinityScore());
    // A score that changes during a roll waits for its end: while 100 rolls to 250, a rise to 300
    // starts the next roll from 250.
    if (!m_scoreTween.IsActive() && m_scoreTween.GetX() != score)
        m_scoreTween.Start(m_scoreTween.GetX(), 0.0f, score, 0.0f, kScoreRollSeconds, Tween::kLinear);
}

void HudInfinityMode::Draw()
{
    m_cardRow->Draw(m_hud.m_hudSheet, SpriteDataManagerAtlas::GetInstance()->Get(kSheetEvolutionCharacter),
                    TimeManager::Now());
    m_hud.m_waveBanner.Draw(m_hud.m_hudSheet);
    if (m_hud.m_cardStage)
        m_hud.DrawRivalBox();
}

void HudInfinityMode::Start(double now)
{
    if (m_cardRow)
        m_cardRow->Start(now);
}

void HudInfinityMode::Tap(const VtPoint& point)
{
    if (m_cardRow)
        m_cardRow->Tap(point, TimeManager::GetInstance()->GetTotalTime());
}
