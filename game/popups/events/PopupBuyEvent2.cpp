/*
 * Gives the purchase flow of PopupBuyEvent another layout through its virtual steps. The base Init
 * calls FillSlots, which copies the event goods into the inherited slots. OnTouch keeps m_pressed,
 * from which DrawOffers picks the panel picture, while buying, reporting and settling stay in the
 * base class.
 */
#include "game/popups/events/PopupBuyEvent2.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/NumberFont.h"

namespace {

constexpr int kPressedPanel = 40;
constexpr int kFirstCharacter = 120;
constexpr int kSecondCharacter = 145;
constexpr int kStatFont = 1;

} // namespace

// Hides the base member of the same name, so the two layouts keep separate retry times.
double PopupBuyEvent2::s_retryTime = 0.0;

PopupBuyEvent2::PopupBuyEvent2() : PopupBuyEvent(&s_retryTime) {}

bool PopupBuyEvent2::FillSlots()
{
    const EventGoods* goods = UserDataManager::GetInstance()->GetEventGoods();
    if (!goods)
        return false;
    const bool wholePrice = VtDevice_GetBuildVariant() != 0;
    for (int i = 0; i < EventGoods::kEntries; ++i) {
        const EventGoods::Offer& offer = goods->offers[i];
        OfferSlot& slot = m_slots[i];
        // Resets what this record does not supply, so the sales type and the second amount are 0.
        slot = OfferSlot();
        slot.firstAmount = offer.leafCount;
        slot.price = wholePrice ? offer.goodsPrice : offer.goodsPriceCents;
        slot.salesIndex = offer.idx;
        slot.bonus = offer.bonusLeaf;
    }
    return true;
}

// Logs the price in whole units: 499 cents give 4.99, and the float divisor keeps the fraction.
float PopupBuyEvent2::LoggedAmount(const OfferSlot& slot) const
{
    return VtDevice_GetBuildVariant() != 0 ? static_cast<float>(slot.price) : slot.price / 100.0f;
}

bool PopupBuyEvent2::OnTouch()
{
    const int phase = VtTouch_GetLastState();
    const bool began = phase == VtTouchState_Began;
    // Cleared on begin, end and cancel, before the new touch is looked at. Only a touch that
    // begins on an offer marks it, so sliding onto a panel does not.
    if (began || phase == VtTouchState_Ended || phase == VtTouchState_Cancelled)
        m_pressed = -1;
    const std::optional<int> touched = m_buttons.Touched();
    if (touched && began && *touched != kCloseButton)
        m_pressed = *touched;
    return touched.has_value();
}

void PopupBuyEvent2::DrawOffers()
{
    NumberFont* numbers = NumberFont::GetInstance();
    const VtPoint centre = Centre();
    for (int i = 0; i < 2; ++i) {
        const VtPoint face = m_buttons.Draw(i);
        const double x = face.x;
        const double y = face.y;
        DrawSheetAnimation(m_pressed == i ? kPressedPanel : PanelAnimation(), x, y);
        DrawSheetAnimation(kLeafIcon, x - 60, y - 20);
        DrawPrice(x, y + 20, m_slots[i].price);
    }
    // These numbers sit at fixed distances from the screen centre, not from the button faces, and
    // are drawn after both panels so that they lie on top. Unlike the base layout, amount and
    // bonus stay separate.
    const double amountX[2] = {centre.x - 136, centre.x + 200};
    const double bonusX[2] = {centre.x - 303, centre.x + 26};
    for (int i = 0; i < 2; ++i) {
        numbers->DrawNumber(0, kCentred, static_cast<float>(amountX[i]), static_cast<float>(centre.y + 32),
                            m_slots[i].firstAmount, NumberFont::kMiddle);
        numbers->DrawNumber(0, kCentred, static_cast<float>(bonusX[i]), static_cast<float>(centre.y - 110),
                            m_slots[i].bonus, NumberFont::kMiddle);
    }
    DrawCharacterRow(kFirstCharacter, centre.y + 159);
    DrawCharacterRow(kSecondCharacter, centre.y + 181);
}

// The character's hit points and mean long-range attack, in tenths: what a player weighs a unit
// on sale by (the record's body size beside the hit points is a size in pixels, no strength).
void PopupBuyEvent2::DrawCharacterRow(int characterId, double y)
{
    const CharacterProperty* character = GameDataTable::GetInstance()->FindCharacter(characterId);
    // An unknown character leaves its row blank.
    if (!character)
        return;
    NumberFont* numbers = NumberFont::GetInstance();
    const VtPoint centre = Centre();
    numbers->DrawNumber(kStatFont, kCentred, static_cast<float>(centre.x - 52), static_cast<float>(y),
                        character->hp / 10, NumberFont::kMiddle);
    // Attacks of 200 and 300 have a mean of 250 and are drawn as 25.
    numbers->DrawNumber(kStatFont, kCentred, static_cast<float>(centre.x + 70), static_cast<float>(y),
                        (character->longAttackMin + character->longAttackMax) / 2 / 10, NumberFont::kMiddle);
}
