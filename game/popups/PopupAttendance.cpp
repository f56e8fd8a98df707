/*
 * Draws a seven-day reward card and times its whole show from one counter, m_elapsed. Init sets
 * the counter to zero and the day count to 3, so SetDay has to come after it; rewards set earlier
 * survive. OnUpdate advances the counter, and OnDraw reads it for the opening spin and today's
 * stamp. A click on OK in OnTouch clears m_active, after which updates, drawing and touches stop.
 */
#include "game/popups/PopupAttendance.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTimer.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"

#include <algorithm>

namespace {

constexpr int kBackground = 0;
constexpr int kStamp = 15;
constexpr int kOkFrame = 16;
constexpr int kOkPressedFrame = 17;
constexpr int kDayFont = 1;
constexpr int kTodayFont = 2;

constexpr double kOkWidth = 137.0;
constexpr double kOkHeight = 30.0;
constexpr double kOkBelowCentre = 155.0;
constexpr double kSpinSeconds = 1.0;
constexpr double kStampFrom = 1.5;
constexpr double kStampSeconds = 0.5;
constexpr double kDayIconScale = 0.6;

// Day positions around the screen centre: four on the upper row, three below.
constexpr double kDayX[] = {-154.5, -51.5, 51.5, 154.5, -103.0, 0.0, 103.0};
constexpr double kDayY[] = {-61.0, -61.0, -61.0, -61.0, 22.0, 22.0, 22.0};

int IconOfType(int rewardType)
{
    switch (rewardType) {
    case 0:
        return PopupAttendance::kBlueIcon;
    case 1:
        return PopupAttendance::kGoldIcon;
    case 2:
        return PopupAttendance::kBerryIcon;
    default:
        return -1;
    }
}

} // namespace

PopupAttendance::PopupAttendance()
{
    const VtRect screen = VtDevice_GetScreenRect();
    ButtonObject* ok = new ButtonObject();
    // Create takes the top-left corner, so half the size is taken off: the box starts 140 below
    // the screen centre and its middle lies at 155, where DrawCard puts the OK art.
    ok->Create((screen.width - kOkWidth) / 2, screen.height / 2 + kOkBelowCentre - kOkHeight / 2, kOkWidth, kOkHeight,
               true);
    SetButton(kOkButton, ok);
    m_card = SpriteDataManagerAtlas::GetInstance()->Get(kSheetEventDay);
    m_frameShown = false;
}

bool PopupAttendance::Init(int param, const char* text)
{
    m_elapsed = 0.0;
    m_dayCount = 3;
    return PopupWindow::Init(param, text);
}

void PopupAttendance::SetDay(int dayCount)
{
    // The clamp keeps Today within -1..6, so the drawing code only has to rule out a negative
    // value before it indexes m_days.
    m_dayCount = std::clamp(dayCount, 0, kDays);
}

void PopupAttendance::SetReward(int dayIndex, double amount, int rewardType)
{
    const int icon = IconOfType(rewardType);
    // Checked before either field is written, so a refused call leaves both amount and icon as
    // they were.
    if (dayIndex < 0 || dayIndex >= kDays || icon < 0)
        return;
    m_days[dayIndex].amount = amount;
    m_days[dayIndex].icon = icon;
}

double PopupAttendance::GetRewardAmount(int dayIndex) const
{
    // A day out of range reads like one never set: amount 0 here, the gold icon below.
    return dayIndex >= 0 && dayIndex < kDays ? m_days[dayIndex].amount : 0.0;
}

int PopupAttendance::GetRewardIcon(int dayIndex) const
{
    return dayIndex >= 0 && dayIndex < kDays ? m_days[dayIndex].icon : kGoldIcon;
}

void PopupAttendance::OnUpdate()
{
    if (!m_active)
        return;
    m_elapsed += VtTimer::GetDeltaTime();
    PopupWindow::OnUpdate();
}

bool PopupAttendance::OnTouch()
{
    if (!m_active)
        return false;
    ButtonObject* ok = GetButton(kOkButton);
    ok->Touch();
    if (!ok->IsClicked())
        return false;
    m_active = false;
    return true;
}

void PopupAttendance::OnDraw()
{
    // DrawCard and DrawCardFrame use m_card untested and rely on this check.
    if (!m_active || !m_card)
        return;
    const VtRect screen = VtDevice_GetScreenRect();
    const double centreX = screen.width / 2;
    const double centreY = screen.height / 2;
    const bool spinning = m_elapsed < kSpinSeconds;
    if (spinning) {
        Vtgraphic_State_Push();
        Vtgraphic_ScaleCenter_Set(centreX, centreY);
        // The elapsed seconds serve directly as the scale because the spin lasts 1 s: at 0.25 s
        // the card is at quarter size and turned by 90 degrees, and at 1 s it arrives upright at
        // full size.
        Vtgraphic_Scale_Set(m_elapsed, m_elapsed);
        Vtgraphic_RotateCenter_Set(centreX, centreY);
        Vtgraphic_Rotate_Set(0.0, 0.0, 360.0 * m_elapsed);
    }
    DrawCard(centreX, centreY);
    if (spinning)
        Vtgraphic_State_Pop();
}

void PopupAttendance::DrawCard(double centreX, double centreY)
{
    m_card->DrawAnimation(kBackground, TimeManager::GetInstance()->GetTotalTime(), 0.0, centreX, centreY, 0.0, 0.0, 0.0,
                          1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
    for (int i = 0; i < kDays; ++i)
        DrawDay(i, centreX + kDayX[i], centreY + kDayY[i]);
    DrawToday(centreX, centreY);
    ButtonObject* ok = GetButton(kOkButton);
    ok->Draw();
    DrawCardFrame(ok->IsDown() ? kOkPressedFrame : kOkFrame, centreX, centreY + kOkBelowCentre);
    const int today = Today();
    if (today >= 0 && m_elapsed >= kStampFrom) {
        // Growth runs from 0 to 1: at 1.75 s it is 0.25 / 0.5 = 0.5, and from 2.0 s on min holds
        // it at 1.
        const double growth = std::min(1.0, (m_elapsed - kStampFrom) / kStampSeconds);
        DrawCardFrame(kStamp, centreX + kDayX[today], centreY + kDayY[today], growth);
    }
}

void PopupAttendance::DrawDay(int index, double x, double y)
{
    // Each day has two frames, the even one for attended days: index 2 uses frame 6 when attended
    // and 5 when not.
    DrawCardFrame(index < m_dayCount ? 2 * index + 2 : 2 * index + 1, x, y);
    NumberFont::GetInstance()->DrawNumber(kDayFont, kCentred, static_cast<float>(x - 12), static_cast<float>(y + 28),
                                          static_cast<int>(m_days[index].amount), NumberFont::kMiddle);
    DrawCardFrame(m_days[index].icon, x + 29, y + 16, kDayIconScale);
    // Strictly less, because today's stamp is left to DrawCard, which animates it.
    if (index < Today())
        DrawCardFrame(kStamp, x, y);
}

void PopupAttendance::DrawToday(double centreX, double centreY)
{
    const int today = Today();
    if (today < 0)
        return;
    NumberFont::GetInstance()->DrawNumber(kTodayFont, kCentred, static_cast<float>(centreX - 22),
                                          static_cast<float>(centreY + 120), static_cast<int>(m_days[today].amount),
                                          NumberFont::kMiddle);
    DrawCardFrame(m_days[today].icon, centreX + 50, centreY + 102);
}

void PopupAttendance::DrawCardFrame(int frame, double x, double y, double scale)
{
    if (scale <= 0.0)
        return;
    Vtgraphic_State_Push();
    // Scaling about the frame's own point keeps it in place while it grows.
    Vtgraphic_ScaleCenter_Set(x, y);
    Vtgraphic_Scale_Set(scale, scale);
    m_card->DrawFrame(frame, 0.0, x, y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    Vtgraphic_State_Pop();
}
