#pragma once
// The social hub's currency fly-in effects: a reply's leaf, blue and soul wait here and
// reach the player's data when an effect lands (or when the hub closes with effects still
// flying). Owned by the hub, from whose centre the effects rise.

#include "engine/platform/system/VtPoint.h"
#include "game/foundation/ui/Tween.h"

#include <cstdint>
#include <memory>
#include <vector>

class SpriteDataManager;
class TiXmlElement;
class UnitSoulEffect;

class SocialRewardEffects {
  public:
    enum Origin { kFromInvite, kFromPost };

    // The effects rise from `centre`, which the hub lays out after construction.
    SocialRewardEffects(const VtPoint& centre, SpriteDataManager* sheet);
    ~SocialRewardEffects();

    void Start(int mode, Origin origin);
    // Leaf and blue when given; the four soul values from `server` only when all are there.
    void SetPendingCurrency(const int32_t* leaf, const int32_t* blue, const TiXmlElement* server,
                            const char* const soulNames[4]);
    // Soul and bonus soul waiting to land, less the player's; 0 when none wait.
    int32_t PendingSoulGain() const;
    void Update();
    void Draw() const;
    // A reward still flying is the player's all the same.
    void Finish();

    const std::vector<std::unique_ptr<UnitSoulEffect>>& GetEffects() const { return m_effects; }

  private:
    // Which values of m_pendingCurrency a reply gave; only those reach the player.
    enum PendingPart : uint8_t { kPendingLeaf = 1, kPendingBlue = 2, kPendingSoul = 4 };

    void ApplyPendingCurrency();

    const VtPoint& m_centre;
    SpriteDataManager* m_sheet;
    std::vector<std::unique_ptr<UnitSoulEffect>> m_effects;
    Tween m_spinTween;
    // Leaf, blue, soul, soul bonus, soul maximum, seconds to the next soul.
    int32_t m_pendingCurrency[6] = {};
    uint8_t m_pendingParts = 0;
};
