#pragma once
// Where a unit is for the battle's geometry: its body's position in metres, or its pixel
// position over 32 for a unit without a body.

#include "engine/platform/system/VtPoint.h"

class UnitBasic;

VtPoint BodyPlace(const UnitBasic* unit);
