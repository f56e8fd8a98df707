// The special-offer shop's drawing: the panel, the clipped row of offers with their
// pictures, names, level marks and prices, and the tutorial guides, all faded with the
// open/close animation.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/store/SpecialOfferShop.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr int kNoFlip = SpriteDataManager::kFlipNone;
constexpr int kMirrored = SpriteDataManager::kFlipLeftRight;
constexpr int kTitleFrame = 98;
constexpr int kEmptySlotFrame = 73;
constexpr int kOwnedPriceFrame = 72;
constexpr int kBlueFrame = 4;
constexpr int kLeafFrame = 10;
constexpr int kBadgeSymbol = 100;
constexpr int kDiscountCornerSymbol = 101;
constexpr int kDiscountSymbol = 102;
constexpr int kEquippedAnimation = 1;
constexpr int kBackgroundAnimation = 7;
constexpr int kPetAnimation = 8;
constexpr int kTopLevelSymbol = 64;
constexpr int kLevelSymbol = 60;
constexpr int kTopLevel = 5;
constexpr int kPriceFont = 0;
constexpr int kLevelFont = 1;
constexpr int kDiscountFont = 4;
constexpr int kLeftAligned = 0;
constexpr int kRightAligned = 1;
constexpr int kCentred = 1;
constexpr int kNameSize = 22;
constexpr double kPetBoxWidth = 160.0;
constexpr double kPetBoxHeight = 120.0;
constexpr double kRowDrop = 25.0;
constexpr double kPriceDrop = 95.0;
const VtGraphic_Color kNameShadow = VtGraphic_Color::Make(0.2, 0.2, 0.2);

} // namespace

// Layout sets m_visible, so nothing is drawn while the offers load. The fade's alpha lives inside
// a pushed state, and the guide of a gated step is drawn after the pop, outside that alpha.
void SpecialOfferShop::Draw()
{
    if (!m_visible)
        return;
    Vtgraphic_State_Push();
    Vtgraphic_Alpha_Set(std::max(0.0, std::min(1.0, m_fade.current.x)));
    if (m_shopSheet) {
        m_shopSheet->DrawFrame(kPanelFrame, 0.0, m_panelCentre.x, m_panelCentre.y, 0.0, 0.0, 0.0, kNoFlip);
        m_shopSheet->DrawFrame(kTitleFrame, 0.0, m_panelCentre.x, m_panelCentre.y - 150, 0.0, 0.0, 0.0, kNoFlip);
    }
    // DrawOffers and its helpers use m_shopSheet without a check of their own, so this test has to
    // stay in front of them.
    if (m_shopSheet && !m_offers.empty())
        DrawOffers();
    if (m_background)
        m_background->DrawAnimation(kBackgroundAnimation, TimeManager::Now(), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0,
                                    1.0, kNoFlip);
    Vtgraphic_State_Pop();
    if (IsTutorialGated())
        TutorialManager::GetInstance()->DrawStepIndex(m_tutorialStep);
}

void SpecialOfferShop::DrawOffers()
{
    const VtRect row = RowSize();
    m_listRect.y = m_panelCentre.y - m_listRect.height / 2;
    // The old clip is put back before the early return below, so later drawing is not cut to the
    // list.
    const VtRect oldClip = Vtgraphic_ClipRect_Get();
    Vtgraphic_ClipRect_Set(m_listRect.x, m_listRect.y, m_listRect.width, m_listRect.height);
    for (size_t i = 0; i < m_offers.size(); ++i) {
        // The centre of row i, by the same horizontal formula as GetOfferRect so that taps meet
        // the drawn row: a list at 40, rows 200 wide and an offset of -150 put row 2 at 40 + 100 -
        // 150 + 400 = 390.
        const double x = m_listRect.x + row.width / 2 + m_listOffset + static_cast<double>(i) * row.width;
        DrawOffer(m_offers[i], x, m_panelCentre.y + kRowDrop);
    }
    Vtgraphic_ClipRect_Set(oldClip.x, oldClip.y, oldClip.width, oldClip.height);
    if (m_tutorialStep != kPickStep)
        return;
    Vtgraphic_State_Push();
    // The pick step's guide is shifted by the list offset, so it keeps its place relative to the
    // offers while the row scrolls.
    Vtgraphic_Translate_Set(m_panelCentre.x + m_listOffset, m_panelCentre.y);
    TutorialManager::GetInstance()->DrawStepIndex(m_tutorialStep);
    Vtgraphic_State_Pop();
}

// A row outside the list is skipped; one whose centre is outside fades with the distance.
void SpecialOfferShop::DrawOffer(const SpecialOffer& offer, double x, double y)
{
    const double halfWidth = RowSize().width / 2;
    const double left = m_listRect.x;
    const double right = m_listRect.x + m_listRect.width;
    // Past this test the centre lies at most half a row outside the list, so the alpha below
    // cannot fall under 0.
    if (x + halfWidth < left || x - halfWidth > right)
        return;
    const double outside = x < left ? left - x : (x > right ? x - right : 0.0);
    Vtgraphic_State_Push();
    // With half a row of 100, a centre 30 outside gives 1 - 30 / 100 = 0.7, and the alpha reaches
    // 0 just as the row leaves the list. Testing halfWidth avoids a division by zero.
    if (outside > 0.0 && halfWidth > 0.0)
        Vtgraphic_Alpha_Set(1.0 - outside / halfWidth);
    if (offer.contentsId == SpecialOffer::kEmptySlot)
        m_shopSheet->DrawFrame(kEmptySlotFrame, 0.0, x, y, 0.0, 0.0, 0.0, kNoFlip);
    else
        DrawOfferContents(offer, x, y);
    Vtgraphic_State_Pop();
}

void SpecialOfferShop::DrawOfferContents(const SpecialOffer& offer, double x, double y)
{
    const VtRect row = RowSize();
    UserDataManager* player = UserDataManager::GetInstance();
    // Both pet records can be null: without a selected pet no offer counts as equipped, and a pet
    // that is not owned gets a price in place of the owned frame and no level mark.
    const PetRecord* equipped = player->GetSelectedPet();
    const bool isEquipped = equipped && equipped->petType == offer.petType;
    const PetRecord* owned = player->FindPet(offer.petType);
    m_shopSheet->DrawFrame(kRowFrame, 0.0, x, y, 0.0, 0.0, 0.0, kNoFlip);
    DrawPetPicture(offer, x, y, isEquipped);
    // The owned pet's table record gives the name; if it is missing, null makes DrawName use the
    // offer's text.
    const CharacterProperty* ownedRecord =
        owned ? GameDataTable::GetInstance()->FindCharacter(owned->dataTableId) : nullptr;
    DrawName(offer, ownedRecord ? ownedRecord->name : nullptr, x, y);
    if (owned)
        DrawLevelMark(owned->petLevel, x, y);
    if (offer.badge)
        m_shopSheet->DrawSymbol(kBadgeSymbol, x - row.width / 2, y - row.height / 2, 0.0, 0.0, 0.0, 1.0, kNoFlip);
    if (owned)
        m_shopSheet->DrawFrame(kOwnedPriceFrame, 0.0, x, y + kPriceDrop, 0.0, 0.0, 0.0, kNoFlip);
    else
        DrawPrice(offer, x, y);
    if (isEquipped)
        m_shopSheet->DrawAnimation(kEquippedAnimation, TimeManager::Now(), 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                                   kNoFlip);
}

void SpecialOfferShop::DrawPetPicture(const SpecialOffer& offer, double x, double y, bool equipped)
{
    // The sprite set may not be there yet, since RefreshPetSprites rests while the purchase popup
    // is open; the icon then takes its place.
    if (equipped && offer.petSprite) {
        const VtRect frame = offer.petSprite->GetAnimationFrameRect(kPetAnimation, 0, 0);
        double scale = 1.0;
        // Shrinks to fit the box but does not enlarge: a frame of 320 x 150 gives min(1, 0.5, 0.8)
        // = 0.5, one of 100 x 80 stays at 1. An empty frame skips this and keeps 1, which avoids
        // dividing by zero.
        if (frame.width > 0 && frame.height > 0)
            scale = std::min({1.0, kPetBoxWidth / frame.width, kPetBoxHeight / frame.height});
        offer.petSprite->DrawAnimation(kPetAnimation, TimeManager::Now(), 0.0, x, y + 35, 0.0, 0.0, 0.0, scale, scale,
                                       1.0, kMirrored);
    } else if (m_petIcons) {
        // Pet types count from 1 and the icon animations from 0, so type 3 plays animation 2.
        m_petIcons->DrawAnimation(offer.petType - 1, TimeManager::Now(), 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                                  kMirrored);
    }
}

void SpecialOfferShop::DrawName(const SpecialOffer& offer, const char* ownedName, double x, double y)
{
    const char* name = ownedName ? ownedName : offer.name.c_str();
    StringManager* strings = StringManager::GetInstance();
    const VtRect box = VtRect::Make(x - 84, y - 102, 170, 28);
    // The dark copy goes first and the white one lies a pixel up and left of it, leaving a shadow
    // at the lower right.
    strings->DrawText(box, name, kCentred, kNameShadow, kNameSize, 0.0f, false);
    strings->DrawText(VtRect::Make(box.x - 1, box.y - 1, box.width, box.height), name, kCentred, kWhite, kNameSize,
                      0.0f, false);
}

void SpecialOfferShop::DrawLevelMark(int level, double x, double y)
{
    if (!m_levelMarks)
        return;
    // The top level has a symbol of its own without digits; other levels get the common symbol
    // with the number 25 to its right.
    if (level == kTopLevel) {
        m_levelMarks->DrawSymbol(kTopLevelSymbol, x - 50, y - 60, 0.0, 0.0, 0.0, 1.0, kNoFlip);
        return;
    }
    m_levelMarks->DrawSymbol(kLevelSymbol, x - 60, y - 60, 0.0, 0.0, 0.0, 1.0, kNoFlip);
    NumberFont::GetInstance()->DrawNumber(kLevelFont, kLeftAligned, static_cast<float>(x - 35),
                                          static_cast<float>(y - 60), level, NumberFont::kMiddle);
}

// Blue when the offer has a blue price, else leaf, else 0 beside the blue mark; a discount
// shows the discounted price above.
void SpecialOfferShop::DrawPrice(const SpecialOffer& offer, double x, double y)
{
    const double iconX = x + RowSize().width / 2 - 40;
    const double iconY = y + kPriceDrop;
    int price = 0;
    double gap = 25;
    int frame = kBlueFrame;
    // Blue wins when both prices are set. With blue 0 and leaf 300 the leaf icon is drawn, and the
    // number is placed 30 left of it instead of 25.
    if (offer.bluePrice >= 1) {
        price = offer.bluePrice;
    } else if (offer.leafPrice >= 1) {
        price = offer.leafPrice;
        gap = 30;
        frame = kLeafFrame;
    }
    NumberFont* numbers = NumberFont::GetInstance();
    m_shopSheet->DrawFrame(frame, 0.0, iconX, iconY, 0.0, 0.0, 0.0, kNoFlip);
    numbers->DrawNumber(kPriceFont, kRightAligned, static_cast<float>(iconX - gap), static_cast<float>(iconY), price,
                        NumberFont::kMiddle);
    if (offer.discount == 0)
        return;
    // A discount on a price of 0 adds only the corner mark, since there is no amount to reduce.
    if (price >= 1) {
        m_shopSheet->DrawSymbol(kDiscountSymbol, x, iconY, 0.0, 0.0, 0.0, 1.0, kNoFlip);
        numbers->DrawNumber(kDiscountFont, kRightAligned, static_cast<float>(iconX - 15),
                            static_cast<float>(iconY - 25), offer.ShownPrice(price), NumberFont::kMiddle);
    }
    m_shopSheet->DrawSymbol(kDiscountCornerSymbol, x + RowSize().width / 2, y + RowSize().height / 2, 0.0, 0.0, 0.0,
                            1.0, kNoFlip);
}
