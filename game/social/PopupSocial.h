#pragma once
// The social hub popup (type 23): friends, rankings, presents and the attendance card. In
// this form a plain window; the start-up log-in already sets the hub's ranking refresh time.

#include "game/foundation/popups/PopupWindow.h"

// Wall-clock seconds after which the weekly rankings are refreshed.
extern double rankRefreshTime;

class PopupSocial : public PopupWindow {};
