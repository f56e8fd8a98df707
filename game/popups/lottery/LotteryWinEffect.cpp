/*
 * Plays the win effect of a lottery spin as two independent parts, a banner and up to two particle
 * bursts. Start fills both from the won kind; after that UpdateBanner and UpdateBursts move them
 * on separately and Draw paints the bursts over the banner. The banner is a small step machine: 0
 * grows, 1 holds, 2 fades and -1 is hidden. One tween carries its angle in x, which the draw turns
 * into a scale, and its opacity in y.
 */
#include "game/popups/lottery/LotteryWinEffect.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/ParticleEmitter.h"
#include "game/foundation/ui/ParticleEmitterDesc.h"
#include "game/popups/lottery/LotteryGoods.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The burst symbols of set 166 by the won kind.
void BurstSymbols(int goodstype, int* first, int* second)
{
    // Any kind other than leaf and blue, -1 included, takes the mixed pair 38 and 39.
    if (goodstype == kLotteryLeaf) {
        *first = *second = 16;
    } else if (goodstype == kLotteryBlue) {
        *first = *second = 10;
    } else {
        *first = 38;
        *second = 39;
    }
}

} // namespace

LotteryWinEffect::LotteryWinEffect() : m_banner(SpriteDataManagerAtlas::GetInstance()->Get(kSheetInGameUi)) {}

// Defined here, where ParticleEmitter is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
LotteryWinEffect::~LotteryWinEffect() = default;

void LotteryWinEffect::Start(int goodstype, VtPoint centre, SpriteDataManager* icons)
{
    int symbols[2] = {};
    BurstSymbols(goodstype, &symbols[0], &symbols[1]);
    for (int i = 0; i < 2; ++i) {
        // Emptied before the lookup, so a burst of the previous win can't survive when its symbol
        // is missing. The slot then stays null, which the other methods skip.
        m_bursts[i].reset();
        const VtSpriteNSymbol* symbol = icons ? icons->GetSymbol(symbols[i]) : nullptr;
        if (!symbol)
            continue;
        m_bursts[i] = std::make_unique<ParticleEmitter>();
        m_bursts[i]->Create(ParticleEmitterDesc::FromBytes(ParticleEmitterDesc::kStored[i].data()), centre.x, centre.y,
                            symbol);
    }
    SoundManager::GetInstance()->PlaySound(kSoundLotteryWin);
    m_bannerStep = 0;
    m_bannerTween.Start(0.0f, 0.0f, 108.0f, 1.0f, 0.5f, Tween::kLinear);
}

bool LotteryWinEffect::UpdateBanner()
{
    m_bannerTween.Update();
    if (m_bannerStep == -1 || m_bannerTween.IsActive())
        return false;
    // Each later step starts from the angle the last one reached, 108 after the grow step. The
    // hold keeps that angle while it runs its two seconds.
    const float angle = m_bannerTween.GetX();
    if (m_bannerStep == 0) {
        m_bannerTween.Start(angle, 1.0f, angle, 1.1f, 2.0f, Tween::kLinear);
        m_bannerStep = 1;
    } else if (m_bannerStep == 1) {
        m_bannerTween.Start(angle, 1.0f, 179.0f, 0.0f, 0.5f, Tween::kLinear);
        m_bannerStep = 2;
    } else {
        // Hiding the banner here makes true a one-time result: the next call leaves at the check
        // above.
        m_bannerStep = -1;
        return true;
    }
    return false;
}

void LotteryWinEffect::UpdateBursts()
{
    for (std::unique_ptr<ParticleEmitter>& burst : m_bursts) {
        if (burst)
            burst->Update();
    }
}

void LotteryWinEffect::ClearBursts()
{
    for (std::unique_ptr<ParticleEmitter>& burst : m_bursts)
        burst.reset();
}

bool LotteryWinEffect::AreBurstsFinished() const
{
    for (const std::unique_ptr<ParticleEmitter>& burst : m_bursts) {
        if (burst && !burst->IsFinished())
            return false;
    }
    return true;
}

void LotteryWinEffect::Draw(VtPoint centre, int rank, const char* text) const
{
    DrawBanner(centre, rank, text);
    for (const std::unique_ptr<ParticleEmitter>& burst : m_bursts) {
        if (burst)
            burst->Draw();
    }
}

void LotteryWinEffect::DrawBanner(VtPoint centre, int rank, const char* text) const
{
    if (m_bannerStep == -1)
        return;
    // The sine makes the banner overshoot: growing, it peaks at 1.3 when the angle passes 90 and
    // eases to about 1.24 at 108. Fading runs on to 179, where the scale is close to 0.
    const double scale = (m_bannerStep == 0 ? 1.3 : 1.2) * std::sin(m_bannerTween.current.x * kPi / 180.0);
    const double alpha = m_bannerTween.current.y;
    Vtgraphic_State_Push();
    Vtgraphic_ScaleCenter_Set(centre.x, centre.y);
    Vtgraphic_Scale_Set(scale, scale);
    Vtgraphic_Color_Set(0.0, 0.0, 0.0);
    Vtgraphic_Alpha_Set(0.5 * alpha);
    Vtgraphic_Rect_Fill(centre.x - 210, centre.y - 20, 420, 40);
    Vtgraphic_State_Pop();
    const int frame = rank >= 1 && rank <= 3 ? 51 : (rank >= 4 && rank <= 7 ? 50 : 49);
    if (m_banner)
        m_banner->DrawAnimation(frame, 0.0, 0.0, centre.x, centre.y, 0.0, 0.0, 0.0, scale, scale, alpha,
                                SpriteDataManager::kFlipNone);
    // The text takes neither the scale nor the opacity, so it stays at full size while the banner
    // shows.
    if (text)
        StringManager::GetInstance()->DrawText(VtRect::Make(centre.x - 200, centre.y - 12, 400, 24), text, 1, kWhite,
                                               16, 0.0f, false);
}
