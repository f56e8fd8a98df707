/*
 * Draws the invite steps as columns on a shared StepRewardCard, each with its invite threshold and
 * either a pet or a currency icon with an amount. The card owns the shown state and the close hot
 * spot: a touch passed on by OnTouch marks it dismissed, and the next OnUpdate makes IsActive turn
 * false. OnDraw stops when the card has no sheet, because DrawRow draws through that sheet without
 * checking it again.
 */
#include "game/popups/rewards/PopupInviteReward.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/GameTextRecord.h"
#include "game/foundation/tables/InviteRewardRow.h"
#include "game/foundation/ui/NumberFont.h"

#include <algorithm>

namespace {

constexpr int kPetAnimation = 16;
// Inclusive ranges of four large icons per currency. Blue rows draw 5, 6, 7, 8, and a fifth blue
// row would draw 8 again.
constexpr int kFirstBlueIcon = 5, kLastBlueIcon = 8, kFirstLeafIcon = 11, kLastLeafIcon = 14;
constexpr int kSmallBlueIcon = 3, kSmallLeafIcon = 9;
constexpr int kPetReward = 2, kBlueReward = 1;
constexpr int kNeededFont = 0, kAmountFont = 1, kCountFont = 6;
constexpr int kNameSize = 24;
constexpr double kPetScale = 1.2;

} // namespace

PopupInviteReward::PopupInviteReward() : m_card(kSheetEvent)
{
    m_frameShown = false;
}

bool PopupInviteReward::Init(int /*param*/, const char* /*text*/)
{
    return true;
}

void PopupInviteReward::OnUpdate()
{
    m_card.Update();
}

bool PopupInviteReward::OnTouch()
{
    m_card.Touch();
    return PopupWindow::OnTouch();
}

void PopupInviteReward::OnDraw()
{
    if (!m_card.DrawCard())
        return;
    const InviteRewardRow* rows = GameDataTable::GetInstance()->GetInviteRewards();
    // Both counters restart on every draw, so a row keeps the same icon from frame to frame.
    int blueIcon = kFirstBlueIcon;
    int leafIcon = kFirstLeafIcon;
    for (int step = 0; step < GameDataTable::kInviteRewardRows; ++step)
        DrawRow(rows[step], m_card.StepX(step), &blueIcon, &leafIcon);
    const VtPoint& centre = m_card.Centre();
    NumberFont::GetInstance()->DrawNumber(kCountFont, kCentred, static_cast<float>(centre.x + 20),
                                          static_cast<float>(centre.y + 157),
                                          UserDataManager::GetInstance()->GetInviteCount(), NumberFont::kMiddle);
}

// Blue and leaf rows take the next large icon of their kind, up to the kind's last one.
void PopupInviteReward::DrawRow(const InviteRewardRow& row, double left, int* blueIcon, int* leafIcon)
{
    NumberFont* numbers = NumberFont::GetInstance();
    const double top = m_card.Centre().y;
    numbers->DrawNumber(kNeededFont, kCentred, static_cast<float>(left - 19), static_cast<float>(top - 85),
                        row.invitesNeeded, NumberFont::kMiddle);
    // The reward value serves three times for a pet: as the argument of the sprite setup, as the
    // offset from kSheetFirstPet, and as the key of the name text. The setup comes before the
    // sheet is fetched, and a missing sheet or name leaves just that part undrawn.
    if (row.rewardKind == kPetReward) {
        SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
        atlas->SetupPetSprite(row.rewardValue, 0);
        if (SpriteDataManager* pet = atlas->Get(kSheetFirstPet + row.rewardValue))
            pet->DrawAnimation(kPetAnimation, GameTime(), 0.0, left, top + 45, 0.0, 0.0, 0.0, kPetScale, kPetScale, 1.0,
                               SpriteDataManager::kFlipLeftRight);
        if (const GameTextRecord* name = GameDataTable::GetInstance()->FindGameText(row.rewardValue))
            StringManager::GetInstance()->DrawText(VtRect::Make(left - 60, top + 90, 120, 30), name->name, kCentredText,
                                                   kWhite, kNameSize, 0.0f, false);
        // Leaving here keeps pet rows from using up a blue or leaf icon.
        return;
    }
    // Any kind other than pet and blue is drawn as leaf.
    const bool blue = row.rewardKind == kBlueReward;
    int* icon = blue ? blueIcon : leafIcon;
    // Draws first and advances afterwards: the kinds blue, leaf, blue give icons 5, 11 and 6.
    m_card.DrawSheet(*icon, left, top);
    *icon = std::min(*icon + 1, blue ? kLastBlueIcon : kLastLeafIcon);
    numbers->DrawNumber(kAmountFont, kCentred, static_cast<float>(left + (blue ? 18 : 15)),
                        static_cast<float>(top + 103), row.rewardValue, NumberFont::kMiddle);
    m_card.DrawSheet(blue ? kSmallBlueIcon : kSmallLeafIcon, left + 45, top + 103);
}
