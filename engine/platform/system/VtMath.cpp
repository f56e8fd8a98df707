/*
 * Converts degrees to radians with the shortened pi, so Sin(180) gives about 0.0000027 instead of
 * zero; the shared instance is created on first use and never deleted.
 */
#include "engine/platform/system/VtMath.h"

#include <algorithm>

#include <cmath>

namespace {
constexpr double kEnginePi = 3.14159;
}

VtMath* VtMath::GetInstance()
{
    static VtMath* instance = new VtMath();
    return instance;
}

double VtMath::Clamp(double value, double minimum, double maximum) const
{
    return std::min(std::max(value, minimum), maximum);
}

double VtMath::Sin(double degrees) const
{
    return std::sin(degrees / 180.0 * kEnginePi);
}
double VtMath::Cos(double degrees) const
{
    return std::cos(degrees / 180.0 * kEnginePi);
}
