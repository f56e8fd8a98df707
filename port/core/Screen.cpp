/*
 * Holds the screen's size and scale in unlocked globals, starting at 800 by 480 points and scale 1
 * until Set replaces them.
 */
#include "port/core/Screen.h"

namespace port {
namespace {
double g_pointWidth = 800.0;
double g_pointHeight = 480.0;
double g_scale = 1.0;
} // namespace

void Screen::Set(double pointWidth, double pointHeight, double scale)
{
    g_pointWidth = pointWidth;
    g_pointHeight = pointHeight;
    g_scale = scale;
}

double Screen::PointWidth()
{
    return g_pointWidth;
}
double Screen::PointHeight()
{
    return g_pointHeight;
}
double Screen::Scale()
{
    return g_scale;
}

} // namespace port
