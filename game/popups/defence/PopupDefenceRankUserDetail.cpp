/*
 * Draws one ranked player's card and runs its delayed close. SetUser supplies the row, which
 * DrawRow reads afresh on every draw, and without a row just the background and the OK button
 * appear. A press in OnTouch clears m_open, which switches the button to its pressed picture;
 * OnUpdate then plays the click, waits out the delay and clears m_running. IsRunning therefore
 * stays true for a short while after the press.
 */
#include "game/popups/defence/PopupDefenceRankUserDetail.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/popups/PopupTouchArea.h"

#include <cstdlib>

namespace {

constexpr double kCloseSeconds = 0.25;
constexpr int kBackground = 104, kNoPicture = 38, kPictureFrame = 87, kFirstCrown = 113, kStar = 88, kOk = 85,
              kOkPressed = 86;
constexpr int kCrowns = 4;
constexpr int kMostStars = 3;

} // namespace

PopupDefenceRankUserDetail::PopupDefenceRankUserDetail()
{
    m_screen = VtDevice_GetScreenRect();
    m_centre = VtPoint::Make(m_screen.width / 2, m_screen.height / 2);
    m_okRect = VtRect::Make(m_centre.x - 80, m_centre.y + 130, 160, 70);
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_card = atlas->Get(kSheetKakao);
    m_badges = atlas->Get(kSheetPetFace);
    m_frameShown = false;
}

bool PopupDefenceRankUserDetail::Init(int /*param*/, const char* /*text*/)
{
    return true;
}

void PopupDefenceRankUserDetail::SetUser(const SocialRow* row)
{
    // Stores the pointer and not a copy, so the row has to outlive the card or at least its last
    // draw.
    if (!m_row && row)
        m_row = row;
}

std::string PopupDefenceRankUserDetail::FormatNumber(int value)
{
    // Widened before taking the magnitude, because the lowest int has no positive counterpart in
    // an int; -2147483648 becomes 2147483648 here.
    const long long magnitude = std::llabs(static_cast<long long>(value));
    const std::string digits = std::to_string(magnitude);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains. For 1234567 that is before
        // index 1, with six left, and index 4, with three left, giving "1,234,567". The test on i
        // keeps a comma off the front of 123456.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    if (value < 0)
        text += '-';
    return text;
}

bool PopupDefenceRankUserDetail::OnTouch()
{
    // Once closed, further presses are ignored, so the delay can't be restarted.
    if (m_open && PopupTouchArea::AnyFingerBeganIn(m_okRect))
        m_open = false;
    return PopupWindow::OnTouch();
}

void PopupDefenceRankUserDetail::OnUpdate()
{
    if (!m_running || m_open)
        return;
    // Zero means the delay hasn't begun. The first update after the press sets the deadline and
    // later ones compare against it: a press handled at 10.00 ends the card at the first update
    // from 10.25 on.
    if (m_closeTime <= 0.0) {
        SoundManager::GetInstance()->PlaySound(kSoundClick);
        m_closeTime = GameTime() + kCloseSeconds;
        return;
    }
    if (GameTime() >= m_closeTime)
        m_running = false;
}

void PopupDefenceRankUserDetail::OnDraw()
{
    if (!m_card)
        return;
    const double now = GameTime();
    DrawSheet(kBackground, m_centre.x, m_centre.y);
    if (m_row)
        DrawRow(now);
    // The card is still drawn during the delay, which is what makes the pressed picture visible.
    DrawSheet(m_open ? kOk : kOkPressed, m_okRect.x + m_okRect.width / 2, m_okRect.y + m_okRect.height / 2);
}

void PopupDefenceRankUserDetail::DrawRow(double now)
{
    const SocialRow& row = *m_row;
    const double pictureX = m_centre.x - 150;
    const double pictureY = m_centre.y - 90;
    // Position and size put the 53-wide picture's middle on pictureX and pictureY, the point the
    // frame and the placeholder use too.
    if (row.user && row.user->m_pImage)
        Vtgraphic_Image_DrawPart(row.user->m_pImage, pictureX - kPictureSize / 2, pictureY - kPictureSize / 2,
                                 kPictureSize, kPictureSize, 0, 0, 0);
    else
        DrawSheet(kNoPicture, pictureX, pictureY);
    // A row without a user counts as grade 0 and gets no badge. Grades start at 1 and animations
    // at 0, so grade 1 uses animation 0.
    const int grade = row.user ? row.user->m_shGrade : 0;
    if (grade >= 1 && m_badges)
        m_badges->DrawAnimation(grade - 1, now, 0.0, pictureX - 40, pictureY, 0.0, 0.0, 0.0, kBadgeScale, kBadgeScale,
                                1.0, SpriteDataManager::kFlipNone);
    // Drawn after the picture and the badge, so the frame lies over both.
    DrawSheet(kPictureFrame, pictureX, pictureY);
    const bool crowned = row.crownIcon >= 1 && row.crownIcon <= kCrowns;
    // Crowns 1 to 4 map to animations 113 to 116. A crown takes up room beside the picture, so the
    // name moves 35 further right.
    if (crowned)
        DrawSheet(kFirstCrown + row.crownIcon - 1, pictureX + 50, pictureY);
    const double nameX = crowned ? pictureX + 75 : pictureX + 40;
    if (row.user)
        StringManager::GetInstance()->DrawText(VtRect::Make(nameX, pictureY - 12, 220, kNameSize + 6),
                                               row.user->m_szNickname, kLeft, kWhite, kNameSize, 0.0f, false);
    NumberFont* numbers = NumberFont::GetInstance();
    // Any score above zero raises the shown level by one: level 7 with a score of 500 appears as
    // 8, and with a score of 0 as 7.
    numbers->DrawNumber(kLevelFont, kCentred, static_cast<float>(pictureX), static_cast<float>(pictureY + 45),
                        row.defenceLevel + (row.defenceScore > 0 ? 1 : 0), NumberFont::kMiddle);
    numbers->DrawString(kBonusFont, kCentred, static_cast<float>(m_centre.x + 60), static_cast<float>(m_centre.y - 20),
                        FormatNumber(row.attackBonus).c_str(), NumberFont::kMiddle);
    numbers->DrawString(kBonusFont, kCentred, static_cast<float>(m_centre.x + 60), static_cast<float>(m_centre.y + 15),
                        FormatNumber(row.magicBonus).c_str(), NumberFont::kMiddle);
    // Counts of 1 to 3 draw that many stars, 30 apart; a count above 3 draws none.
    if (row.clearCount <= kMostStars) {
        for (int star = 0; star < row.clearCount; ++star)
            DrawSheet(kStar, m_centre.x - 40 + 30 * star, m_centre.y + 55);
    }
    numbers->DrawString(kScoreFont, kCentred, static_cast<float>(m_centre.x + 60), static_cast<float>(m_centre.y + 90),
                        FormatNumber(row.defenceScore).c_str(), NumberFont::kMiddle);
}

void PopupDefenceRankUserDetail::DrawSheet(int animation, double x, double y)
{
    // Needs the card sheet, which OnDraw checks before it calls here or DrawRow.
    m_card->DrawAnimation(animation, GameTime(), 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
}
