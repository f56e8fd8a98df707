#pragma once
// What the popup tests share: the centre of the 800 x 480 screen, where popups open, the
// centre of a rectangle, the daily missions' process, and the sale offers' purchase script
// with the frames a sale popup takes to open.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/managers/OnedayMissionProcess.h"

constexpr double kCentreX = 400, kCentreY = 240;
constexpr int kOpeningFrames = 20;
constexpr const char* kSaleScript = "salesbuyresult";

inline OnedayMissionProcess* Daily()
{
    return OnedayMissionProcess::GetInstance();
}

inline VtPoint Centre(const VtRect& rect)
{
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}
