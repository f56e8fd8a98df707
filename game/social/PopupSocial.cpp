#include "game/social/PopupSocial.h"

double rankRefreshTime = 0.0;
