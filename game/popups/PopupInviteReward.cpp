/*
 * Draws a row of invite rewards from the game data table, with the player's invite count below.
 * The constructor fixes the centre and the close area that both drawing and touch use. A touch on
 * the close area clears m_active, and the next OnUpdate then clears m_shown. OnDraw hands each row
 * to DrawRow along with two icon counters that last for one draw.
 */
#include "game/popups/PopupInviteReward.h"

#include "engine/graphics/StringManager.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/GameTextRecord.h"
#include "game/foundation/tables/InviteRewardRow.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/popups/PopupTouchArea.h"

#include <algorithm>

namespace {

constexpr int kSpriteId = 193;
// A pet's sprite id is this base plus the reward value, so value 3 uses sprite 73.
constexpr int kPetSpriteBase = 70;
constexpr int kClickSound = 87;
constexpr int kBackground = 0, kCloseMark = 2, kPetAnimation = 16;
constexpr int kFirstBlueIcon = 5, kLastBlueIcon = 8, kFirstLeafIcon = 11, kLastLeafIcon = 14;
constexpr int kSmallBlueIcon = 3, kSmallLeafIcon = 9;
constexpr int kPetReward = 2, kBlueReward = 1;
constexpr int kNeededFont = 0, kAmountFont = 1, kCountFont = 6;
constexpr int kCentred = 2;
constexpr int kMiddle = 0x200;
constexpr int kNameSize = 24;
constexpr int kCentredText = 1;
constexpr double kPetScale = 1.2;
const VtGraphic_Color kWhite = VtGraphic_Color::Make(1.0, 1.0, 1.0);

} // namespace

PopupInviteReward::PopupInviteReward()
{
    m_screen = VtDevice_GetScreenRect();
    m_centre = VtPoint::Make(m_screen.width / 2, m_screen.height / 2);
    // The rectangle is given by its corner; with a size of 60 its middle lies at +347, -158 from
    // the centre, where OnDraw puts the close mark.
    m_closeRect = VtRect::Make(m_centre.x + 317, m_centre.y - 188, 60, 60);
    m_sheet193 = SpriteDataManagerAtlas::GetInstance()->Get(kSpriteId);
    m_frameShown = false;
}

bool PopupInviteReward::Init(int /*param*/, const char* /*text*/) { return true; }

void PopupInviteReward::OnUpdate()
{
    if (m_shown && !m_active)
        m_shown = false;
}

bool PopupInviteReward::OnTouch()
{
    // Testing m_active first keeps further touches from playing the click sound again once the
    // card is dismissed.
    if (m_active && PopupTouchArea::FirstFingerBeganIn(m_closeRect)) {
        m_active = false;
        SoundManager::GetInstance()->PlaySound(kClickSound);
    }
    // The base class gets the touch in either case, and its answer is the one returned.
    return PopupWindow::OnTouch();
}

void PopupInviteReward::OnDraw()
{
    // DrawSheet uses the sheet untested and relies on this check.
    if (!m_sheet193)
        return;
    DrawSheet(kBackground, m_centre.x, m_centre.y);
    DrawSheet(kCloseMark, m_closeRect.x + m_closeRect.width / 2, m_closeRect.y + m_closeRect.height / 2);
    const InviteRewardRow* rows = GameDataTable::GetInstance()->GetInviteRewards();
    // Both counters restart on each draw, so a row keeps the same icon from one draw to the next.
    int blueIcon = kFirstBlueIcon;
    int leafIcon = kFirstLeafIcon;
    // Columns are 140 apart, starting 280 left of the centre: steps 0, 1 and 2 land at -280, -140
    // and 0.
    for (int step = 0; step < GameDataTable::kInviteRewardRows; ++step)
        DrawRow(rows[step], -280 + 140 * step, &blueIcon, &leafIcon);
    NumberFont::GetInstance()->DrawNumber(kCountFont, kCentred, static_cast<float>(m_centre.x + 20),
                                          static_cast<float>(m_centre.y + 157),
                                          UserDataManager::GetInstance()->GetInviteCount(), kMiddle);
}

// Blue and leaf rows take the next large icon of their kind, up to the kind's last one.
void PopupInviteReward::DrawRow(const InviteRewardRow& row, double x, int* blueIcon, int* leafIcon)
{
    NumberFont* numbers = NumberFont::GetInstance();
    const double left = m_centre.x + x;
    numbers->DrawNumber(kNeededFont, kCentred, static_cast<float>(left - 19), static_cast<float>(m_centre.y - 85),
                        row.invitesNeeded, kMiddle);
    if (row.rewardKind == kPetReward) {
        SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
        // The pet's sprite is set up before it is fetched on the next line; if the fetch gives
        // null, only the picture is left out and the name can still appear.
        atlas->SetupPetSprite(row.rewardValue, 0);
        if (SpriteDataManager* pet = atlas->Get(kPetSpriteBase + row.rewardValue))
            pet->DrawAnimation(kPetAnimation, GameTime(), 0.0, left, m_centre.y + 45, 0.0, 0.0, 0.0, kPetScale,
                               kPetScale, 1.0, SpriteDataManager::kFlipLeftRight);
        if (const GameTextRecord* name = GameDataTable::GetInstance()->FindGameText(row.rewardValue))
            StringManager::GetInstance()->DrawText(VtRect::Make(left - 60, m_centre.y + 90, 120, 30), name->name,
                                                   kCentredText, kWhite, kNameSize, 0.0f, false);
        // Pet rows leave here without touching the icon counters, so they use up no large icon.
        return;
    }
    // A kind that is neither pet nor blue is drawn as a leaf reward.
    const bool blue = row.rewardKind == kBlueReward;
    // Points at the caller's counter, so the step below carries over to the next row of that kind.
    // Blue rows get 5, 6, 7 and 8 in turn, and a fifth would repeat 8.
    int* icon = blue ? blueIcon : leafIcon;
    DrawSheet(*icon, left, m_centre.y);
    *icon = std::min(*icon + 1, blue ? kLastBlueIcon : kLastLeafIcon);
    numbers->DrawNumber(kAmountFont, kCentred, static_cast<float>(left + (blue ? 18 : 15)),
                        static_cast<float>(m_centre.y + 103), row.rewardValue, kMiddle);
    DrawSheet(blue ? kSmallBlueIcon : kSmallLeafIcon, left + 45, m_centre.y + 103);
}

void PopupInviteReward::DrawSheet(int animation, double x, double y)
{
    m_sheet193->DrawAnimation(animation, GameTime(), 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                              SpriteDataManager::kFlipNone);
}
