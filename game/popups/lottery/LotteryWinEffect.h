#pragma once
// The slot machine's win effect: two particle bursts by the won kind and a banner that grows
// in, holds and fades out over the panel with the won card's rank and text. Frame thread
// only.

#include "engine/platform/system/VtPoint.h"
#include "game/foundation/ui/Tween.h"

#include <memory>

class ParticleEmitter;
class SpriteDataManager;

class LotteryWinEffect {
  public:
    LotteryWinEffect();
    ~LotteryWinEffect();
    LotteryWinEffect(const LotteryWinEffect&) = delete;
    LotteryWinEffect& operator=(const LotteryWinEffect&) = delete;

    // Bursts of the won kind's symbols from `icons` (-1: none won) at `centre`, and the banner.
    void Start(int goodstype, VtPoint centre, SpriteDataManager* icons);
    // Moves the banner on; true on the update that ends it.
    bool UpdateBanner();
    void UpdateBursts();
    // The banner goes to its fade-out step, so it ends on the next update.
    void FinishBanner() { m_bannerStep = 2; }
    void ClearBursts();
    // The banner over the panel centre, then the bursts; `text` null for none.
    void Draw(VtPoint centre, int rank, const char* text) const;

    bool IsBannerShown() const { return m_bannerStep != -1; }
    bool HasBursts() const { return m_bursts[0] || m_bursts[1]; }
    bool AreBurstsFinished() const;

  private:
    void DrawBanner(VtPoint centre, int rank, const char* text) const;

    SpriteDataManager* m_banner = nullptr;
    std::unique_ptr<ParticleEmitter> m_bursts[2];
    Tween m_bannerTween;
    int m_bannerStep = -1;
};
