/*
 * Holds the currencies of a server reply back until the effect that shows them has landed.
 * SetPendingCurrency stores new totals and marks which of them the reply gave, Start launches an
 * effect, and Update writes the marked totals to the player each time an effect dies. Finish does
 * the same at once for effects still in flight. The totals are shared by all effects, not tied to
 * one.
 */
#include "game/social/hub/SocialRewardEffects.h"

#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/units/UnitSoulEffect.h"
#include "port/core/CheckedSum.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

constexpr double kEffectRise = 200.0;
constexpr double kPostEffectShift = 120.0;
constexpr double kInviteEffectEndX = 750.0;
constexpr double kPostEffectEndX = 780.0;
constexpr double kEffectEndY = 20.0;
constexpr int kEffectAnimation = 2;
constexpr float kSpinDegrees = 359.0f;
constexpr float kSpinSeconds = 2.0f;

// Slots of m_pendingCurrency, except kSoulValues, which counts the four soul slots from 2 to 5.
// Their order must match that of soulNames.
enum Pending { kLeaf, kBlue, kSoul, kSoulBonus, kSoulMax, kSoulTime, kSoulValues = 4 };

} // namespace

SocialRewardEffects::SocialRewardEffects(const VtPoint& centre, SpriteDataManager* sheet)
    : m_centre(centre), m_sheet(sheet)
{
}

SocialRewardEffects::~SocialRewardEffects() = default;

void SocialRewardEffects::Start(int mode, Origin origin)
{
    const bool post = origin == kFromPost;
    const VtPoint from = VtPoint::Make(m_centre.x + (post ? kPostEffectShift : 0.0), m_centre.y - kEffectRise);
    const VtPoint to = VtPoint::Make(post ? kPostEffectEndX : kInviteEffectEndX, kEffectEndY);
    auto effect = std::make_unique<UnitSoulEffect>(nullptr, m_sheet, from, to, kEffectAnimation);
    effect->SetMode(mode);
    m_effects.push_back(std::move(effect));
}

void SocialRewardEffects::SetPendingCurrency(const int32_t* leaf, const int32_t* blue, const TiXmlElement* server,
                                             const char* const soulNames[4])
{
    // Slots keep old numbers, so clearing the marks is what stops an earlier reply's totals from
    // being applied again.
    m_pendingParts = 0;
    if (leaf) {
        m_pendingCurrency[kLeaf] = *leaf;
        m_pendingParts |= kPendingLeaf;
    }
    if (blue) {
        m_pendingCurrency[kBlue] = *blue;
        m_pendingParts |= kPendingBlue;
    }
    int32_t soul[kSoulValues] = {};
    // Read into a local array first: one missing value leaves the soul unmarked, while leaf and
    // blue above still count.
    for (int i = 0; i < kSoulValues; ++i)
        if (!XmlReadChildInt(server, soulNames[i], &soul[i]))
            return;
    std::copy_n(soul, kSoulValues, m_pendingCurrency + kSoul);
    m_pendingParts |= kPendingSoul;
}

int32_t SocialRewardEffects::PendingSoulGain() const
{
    if (!(m_pendingParts & kPendingSoul))
        return 0;
    const PlayerValues* values = Player()->GetPlayerValues();
    // Summed in 64 bits so that the addition cannot overflow. With 30 + 5 pending and 20 + 5 held,
    // the gain is 10.
    const int64_t pending = int64_t{m_pendingCurrency[kSoul]} + m_pendingCurrency[kSoulBonus];
    return port::CheckedSum::Int32(pending, -(int64_t{values->soul} + values->bonusSoul), "soul gain");
}

// Only what the last reply gave; each landing effect applies it again.
void SocialRewardEffects::ApplyPendingCurrency()
{
    UserDataManager* player = Player();
    if (m_pendingParts & kPendingSoul)
        player->SetSoul(m_pendingCurrency[kSoul], m_pendingCurrency[kSoulBonus], m_pendingCurrency[kSoulMax],
                        m_pendingCurrency[kSoulTime]);
    if (m_pendingParts & kPendingBlue)
        player->SetBlue(m_pendingCurrency[kBlue]);
    if (m_pendingParts & kPendingLeaf)
        player->SetLeaf(m_pendingCurrency[kLeaf]);
}

void SocialRewardEffects::Update()
{
    m_spinTween.Update();
    for (auto effect = m_effects.begin(); effect != m_effects.end();) {
        (*effect)->Update();
        if ((*effect)->IsAlive()) {
            ++effect;
            continue;
        }
        effect = m_effects.erase(effect);
        // Sets totals and adds nothing, so two effects from one reply do not pay twice.
        ApplyPendingCurrency();
    }
    if (!m_spinTween.IsActive())
        m_spinTween.Start(0.0f, 0.0f, kSpinDegrees, 0.0f, kSpinSeconds, Tween::kLinear);
}

void SocialRewardEffects::Draw() const
{
    for (const std::unique_ptr<UnitSoulEffect>& effect : m_effects)
        effect->Draw();
}

void SocialRewardEffects::Finish()
{
    // Without effects there is nothing left to land, so the totals are not written again.
    if (!m_effects.empty())
        ApplyPendingCurrency();
    m_effects.clear();
}
