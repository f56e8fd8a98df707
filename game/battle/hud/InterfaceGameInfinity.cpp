// The infinity battle's interface: the card row in place of the deck bar and the mana, the
// wave banner, and the infinity score rolling to its new value in place of the clock.

#include "game/battle/hud/InfinityCardRow.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"

namespace {

constexpr float kScoreRollSeconds = 1.0f;

} // namespace

void InterfaceGame::SetupCardRow()
{
    m_cardRow = std::make_unique<InfinityCardRow>(m_screen);
}

void InterfaceGame::UpdateInfinity()
{
    StepWaveBanner(false);
    m_cardRow->Step(TimeManager::Now(), m_waveBanner.GetWaveNumber(), m_scene);
    RollInfinityScore();
    if (m_cardStage) {
        UpdateRival();
        StepPetRevival();
    }
}

void InterfaceGame::RollInfinityScore()
{
    m_scoreTween.Update();
    const auto score = static_cast<float>(UserDataManager::GetInstance()->GetInfinityScore());
    if (!m_scoreTween.IsActive() && m_scoreTween.GetX() != score)
        m_scoreTween.Start(m_scoreTween.GetX(), 0.0f, score, 0.0f, kScoreRollSeconds, Tween::kLinear);
}

void InterfaceGame::DrawInfinity()
{
    m_cardRow->Draw(m_hudSheet, SpriteDataManagerAtlas::GetInstance()->Get(kSheetEvolutionCharacter),
                    TimeManager::Now());
    m_waveBanner.Draw(m_hudSheet);
    if (m_cardStage)
        DrawRivalBox();
}
