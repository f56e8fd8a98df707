// The currency fly-in effects (a reward reaches the player's data when its effect lands),
// the soul cost of a confirmed VS battle, and the hub's small message boxes.

#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/popups/events/PopupRecommendGoods.h"
#include "game/social/hub/PopupSocial.h"
#include "game/units/UnitSoulEffect.h"
#include "port/core/CheckedSum.h"

#include <algorithm>
#include <tinyxml.h>

#include <memory>

namespace {

// Carries currency from a server reply to the player's data and runs the payment for a VS battle.
// A reply's totals are stored as pending, an effect flies to its target, and UpdateEffects applies
// the pending totals when the effect dies. The same update starts the payment of a confirmed
// battle and, once the cost animation has run out, raises the battle request. The message boxes
// share one helper in which a handle of -1 means that no box is open.
constexpr double kEffectRise = 200.0;
constexpr double kPostEffectShift = 120.0;
constexpr double kInviteEffectEndX = 750.0;
constexpr double kPostEffectEndX = 780.0;
constexpr double kEffectEndY = 20.0;
constexpr int kEffectAnimation = 2;
constexpr float kSpinDegrees = 359.0f;
constexpr float kSpinSeconds = 2.0f;
constexpr float kCostRise = -80.0f;
constexpr float kCostSeconds = 1.0f;
constexpr int kBoxParam = 24;
constexpr int kCloseBoxButton = 104;

// These are indices into m_pendingCurrency: leaf 0, blue 1 and the soul values 2 to 5. kSoulValues
// is a count, not an index. The soul entries must stay adjacent and in the order of the names
// given to SetPendingCurrency, since they are copied as a block.
enum Pending { kLeaf, kBlue, kSoul, kSoulBonus, kSoulMax, kSoulTime, kSoulValues = 4 };

} // namespace

// The effect starts 200 above the hub's centre, with post effects another 120 to the right, and
// ends at a fixed point rather than one relative to the centre.
void PopupSocial::StartEffect(int mode, EffectOrigin origin)
{
    const bool post = origin == kPostEffect;
    const VtPoint from = VtPoint::Make(m_centre.x + (post ? kPostEffectShift : 0.0), m_centre.y - kEffectRise);
    const VtPoint to = VtPoint::Make(post ? kPostEffectEndX : kInviteEffectEndX, kEffectEndY);
    auto effect = std::make_unique<UnitSoulEffect>(nullptr, m_rankSprite, from, to, kEffectAnimation);
    effect->SetMode(mode);
    m_effects.push_back(std::move(effect));
}

void PopupSocial::SetPendingCurrency(const int32_t* leaf, const int32_t* blue, const TiXmlElement* server,
                                     const char* const soulNames[4])
{
    // Forgetting the parts of the previous reply first ensures that a currency absent from this
    // one is not applied from old values.
    m_pendingCurrencyParts = 0;
    // A null pointer means that the reply has no such currency.
    if (leaf) {
        m_pendingCurrency[kLeaf] = *leaf;
        m_pendingCurrencyParts |= kPendingLeaf;
    }
    if (blue) {
        m_pendingCurrency[kBlue] = *blue;
        m_pendingCurrencyParts |= kPendingBlue;
    }
    // The four values are read into a local array first. If one is missing, the function returns
    // with neither the stored soul nor its flag set, so soul is taken completely or not at all;
    // leaf and blue stay accepted.
    int32_t soul[kSoulValues] = {};
    for (int i = 0; i < kSoulValues; ++i)
        if (!XmlReadChildInt(server, soulNames[i], &soul[i]))
            return;
    std::copy_n(soul, kSoulValues, m_pendingCurrency + kSoul);
    m_pendingCurrencyParts |= kPendingSoul;
}

// The gain is the pending total less what the player has now: pending 30 + 5 against a present 20
// + 5 gives 10. It must therefore be asked for before the pending values are applied.
int32_t PopupSocial::PendingSoulGain() const
{
    if (!(m_pendingCurrencyParts & kPendingSoul))
        return 0;
    const PlayerValues* values = Player()->GetPlayerValues();
    // Widened to 64 bits before adding, as two large 32-bit values could overflow.
    const int64_t pending = int64_t{m_pendingCurrency[kSoul]} + m_pendingCurrency[kSoulBonus];
    return port::CheckedSum::Int32(pending, -(int64_t{values->soul} + values->bonusSoul), "soul gain");
}

// Only what the last reply gave; each landing effect applies it again.
void PopupSocial::ApplyPendingCurrency()
{
    UserDataManager* player = Player();
    // The pending values are totals that replace the player's own, not amounts to add, so several
    // effects landing for one reply do not multiply the reward.
    if (m_pendingCurrencyParts & kPendingSoul)
        player->SetSoul(m_pendingCurrency[kSoul], m_pendingCurrency[kSoulBonus], m_pendingCurrency[kSoulMax],
                        m_pendingCurrency[kSoulTime]);
    if (m_pendingCurrencyParts & kPendingBlue)
        player->SetBlue(m_pendingCurrency[kBlue]);
    if (m_pendingCurrencyParts & kPendingLeaf)
        player->SetLeaf(m_pendingCurrency[kLeaf]);
}

void PopupSocial::UpdateEffects()
{
    m_spinTween.Update();
    m_effectTween.Update();
    for (auto effect = m_effects.begin(); effect != m_effects.end();) {
        (*effect)->Update();
        if ((*effect)->IsAlive()) {
            ++effect;
            continue;
        }
        // Erasing returns the next element, so the iterator is advanced here and not a second
        // time.
        effect = m_effects.erase(effect);
        ApplyPendingCurrency();
    }
    // Restarted whenever it ends, the tween turns from 0 to 359 degrees every two seconds.
    if (!m_spinTween.IsActive())
        m_spinTween.Start(0.0f, 0.0f, kSpinDegrees, 0.0f, kSpinSeconds, Tween::kLinear);
    // The battle is requested only after the cost animation is over, and only when no other
    // request is waiting, so that one is not overwritten.
    if (m_battleStartTime != 0.0 && m_requestCode == kRequestNone && !m_effectTween.IsActive())
        m_requestCode = kRequestVersusBattle;
    if (m_battleEntryPending) {
        // Cleared before the payment, so one confirmation pays once.
        m_battleEntryPending = false;
        PayBattleEntry();
    }
}

// The bonus soul pays first; without enough soul the player is offered some.
void PopupSocial::PayBattleEntry()
{
    PlayerValues* values = Player()->GetPlayerValues();
    const int32_t cost = m_vsSoulCost;
    int32_t soul = values->soul;
    int32_t bonus = values->bonusSoul;
    // Soul and bonus count together, and the sum is made in 64 bits to avoid overflow. When it is
    // too small nothing has been deducted yet and no battle starts.
    if (int64_t{soul} + bonus < cost) {
        const PopupHandle handle = Popups()->OpenPopup(kPopupRecommendGoods, PopupRecommendGoods::kParam, "");
        auto* offer = Popups()->FindPopupAs<PopupRecommendGoods>(handle, kPopupRecommendGoods);
        // If the offer did not open or could not be set up, the plain shop prompt takes its place,
        // so the player still gets an answer.
        if (!offer || !offer->SetupOffer(PopupRecommendGoods::kSoulKind))
            ShowShopPrompt(Text("not_enough_soul"));
        return;
    }
    // With soul 10 and a cost of 5, a bonus of 3 leaves soul 8 and bonus 0, a bonus of 7 leaves
    // soul 10 and bonus 2, and no bonus leaves soul 5.
    if (bonus < 1) {
        soul -= cost;
    } else if (bonus < cost) {
        soul -= cost - bonus;
        bonus = 0;
    } else {
        bonus -= cost;
    }
    values->soul = std::max(soul, 0);
    values->bonusSoul = std::max(bonus, 0);
    // A start time other than zero makes DrawSoulCost show the payment and lets UpdateEffects send
    // the request once the tween ends.
    m_battleStartTime = TimeManager::GetInstance()->GetTotalTime();
    m_effectTween.Start(1.0f, 0.0f, 0.0f, kCostRise, kCostSeconds, Tween::kLinear);
    SoundManager::GetInstance()->PlaySound(kSoundBattleStart);
}

// The handle is both input and output: a box still open under it is closed first, so each kind of
// message has one box at most. A null text gives an empty box.
void PopupSocial::OpenMessageBox(int* handle, const char* text, bool withClose)
{
    if (*handle != -1)
        Popups()->ClosePopup(*handle);
    *handle = Popups()->OpenPopup(kPopupMessageBox, kBoxParam, text ? text : "");
    Popups()->AddButton(*handle, kMessageButton);
    if (withClose)
        Popups()->AddButton(*handle, kCloseBoxButton);
}

void PopupSocial::ShowShopPrompt(const char* text)
{
    OpenMessageBox(&m_shopPromptHandle, text, true);
}

void PopupSocial::ShowRankMessage(const char* text)
{
    OpenMessageBox(&m_rankMessageHandle, text, false);
}

void PopupSocial::AskBattleInvite()
{
    // Without a chosen row or its user the question is still asked, with an empty name.
    const SocialUser* user = m_vsRow ? m_vsRow->user : nullptr;
    const std::string text = TextFormat::Fill(Text("popmsg_0003"), {user ? user->m_szNickname : ""});
    OpenMessageBox(&m_vsRequestHandle, text.c_str(), true);
}

void PopupSocial::CloseDetail()
{
    // May be called with no detail open; the handle and the kind are reset in either case.
    if (m_detailHandle != -1)
        Popups()->ClosePopup(m_detailHandle);
    m_detailHandle = -1;
    m_detailKind = -1;
}

// OK of the shop prompt sends the player to the shop.
void PopupSocial::ServeShopPrompt()
{
    if (m_shopPromptHandle == -1)
        return;
    PopupManager* popups = Popups();
    const bool toShop = popups->IsButtonClicked(m_shopPromptHandle, kMessageButton);
    // Until one of the two buttons is clicked the prompt stays open and is looked at again on the
    // next call.
    if (!toShop && !popups->IsButtonClicked(m_shopPromptHandle, kCloseBoxButton))
        return;
    // Both buttons close the box; the answer was read beforehand because the handle is given up
    // here.
    popups->ClosePopup(m_shopPromptHandle);
    m_shopPromptHandle = -1;
    if (toShop)
        m_requestCode = kRequestShop;
}
