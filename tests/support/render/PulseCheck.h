#pragma once
// Checks a selection pulse read back frame by frame at 60 frames a second: the alpha
// starts at 1.0, falls steadily to 0.3 over half a second, climbs back to 1.0 over the
// next half second and falls to 0.3 again. A frame of slack is allowed at each turn.

#include "tests/support/render/GlTestContext.h"
#include "tests/support/sprites/BoxSheet.h"

#include <vector>

namespace testsupport {

void ExpectPulse(const std::vector<double>& alphas);
// The alpha a box of colour `over` was drawn with onto `under`, from the channel in which
// the two differ most.
double BlendShare(const Rgba& seen, BoxColor over, BoxColor under);

} // namespace testsupport
