/*
 * Turns touches into a list offset on each axis whose content is longer than its view. While a
 * finger drags, offset and target move together; a quick release, or leaving the view, calls
 * Flick, which sets only the target, and Update closes the gap over later frames. Flick speed is
 * measured from m_flickStart and m_flickStartTime, taken on the game clock at touch-down and again
 * when the finger turns back. Init supplies the sizes that decide which axes scroll.
 */
#include "game/foundation/ui/Scroll.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/input/VtTouch.h"
#include "game/foundation/ui/TimeManager.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr double kDefaultSpeedPercent = 30.0;
constexpr double kGlideShare = 0.1;
// Compared with HalfSquare, not with a plain distance: 3 units give 4 and do not mark a drag, 4
// units give 8 and do.
constexpr int kDragThreshold = 5;
constexpr double kSlowReleaseX = 30.0;
// Compared with half a squared step, so a last move shorter than about 7.7 units is slow;
// kSlowReleaseX is a plain distance.
constexpr double kSlowReleaseY = 30.0;
constexpr double kBoundedSpeedLimit = 2000.0;
constexpr double kBoundedLoopSeconds = 2.0;

double Limit(double value, double limit)
{
    return std::max(-limit, std::min(limit, value));
}

// Half the square of a distance, each truncated to an integer first.
int HalfSquare(double distance)
{
    const int d = static_cast<int>(distance);
    return d * d / 2;
}

} // namespace

bool Scroll::Init(double x, double y, double width, double height, double contentWidth, double contentHeight,
                  double speedPercent, bool bounded)
{
    m_offset = VtPoint();
    m_target = VtPoint();
    m_flickStartTime = 0.0;
    m_view = VtRect::Make(x, y, width, height);
    m_contentSize = VtPoint::Make(contentWidth, contentHeight);
    m_bounded = bounded;
    // A factor of 1 or more would keep Glide from ever slowing down, so percentages out of range
    // are replaced.
    if (speedPercent <= 0.0 || speedPercent >= 100.0)
        speedPercent = kDefaultSpeedPercent;
    m_speedFactor = speedPercent / 100.0;
    return true;
}

// The step is a share of what remains, per call and not per second: a gap of 100 moves 10, then 9,
// then 8.1.
void Scroll::Update()
{
    if (ScrollsX() && m_target.x != m_offset.x)
        m_offset.x += (m_target.x - m_offset.x) * kGlideShare;
    if (ScrollsY() && m_target.y != m_offset.y)
        m_offset.y += (m_target.y - m_offset.y) * kGlideShare;
}

bool Scroll::Touch()
{
    const int state = VtTouch_GetLastState();
    for (int slot = VtTouch_FindFirst(state); slot < VtTouch_SlotCount; slot = VtTouch_FindNext()) {
        const VtTouchInfo* touch = VtTouch_GetInfo(slot);
        if (!touch)
            continue;
        if (ScrollsX() && HandleAxis(kX, *touch))
            return true;
        if (ScrollsY() && HandleAxis(kY, *touch))
            return true;
    }
    return false;
}

bool Scroll::HandleAxis(Axis axis, const VtTouchInfo& touch)
{
    const bool inside = VtRect::IsPointInside(m_view, touch.current);
    switch (touch.state) {
    case VtTouchState_Began:
        if (inside) {
            StartFlickMeasure(touch.current);
            // Pulling the target back to the offset stops a running glide under the finger; the
            // press itself is not reported as taken.
            On(axis, m_target) = On(axis, m_offset);
            m_dragged = false;
        }
        return false;
    case VtTouchState_Moved:
        if (!inside) {
            Flick(axis, touch);
            return false;
        }
        // A finger going from 300 to 280 adds 20 to the offset. The target is set to match, so
        // Update has no gap to close during a drag.
        On(axis, m_offset) += On(axis, touch.previous) - On(axis, touch.current);
        On(axis, m_target) = On(axis, m_offset);
        {
            const int before = HalfSquare(On(axis, m_flickStart) - On(axis, touch.previous));
            const int now = HalfSquare(On(axis, m_flickStart) - On(axis, touch.current));
            // The finger turned back: only the last stroke counts.
            if (now < before)
                StartFlickMeasure(touch.current);
            if (before > kDragThreshold)
                m_dragged = true;
        }
        return true;
    case VtTouchState_Ended:
    case VtTouchState_Cancelled:
        return HandleRelease(axis, touch);
    default:
        return false;
    }
}

bool Scroll::HandleRelease(Axis axis, const VtTouchInfo& touch)
{
    bool slow;
    if (axis == kX) {
        // On x the travel since the touch began decides, on y only the last step, so a long y drag
        // that ends at rest counts as slow.
        slow = std::fabs(touch.previous.x - touch.start.x) < kSlowReleaseX;
    } else {
        const double last = touch.current.y - touch.previous.y;
        slow = last * last / 2.0 < kSlowReleaseY;
    }
    bool taken = true;
    if (slow) {
        if (m_bounded)
            ClampTarget(axis);
        // A slow x release after a marked drag is taken outright; otherwise it is taken only if
        // the finger had moved from its start, which leaves a still tap to the owner.
        if (axis == kX && m_dragged)
            m_dragged = false;
        else
            taken = On(axis, touch.start) != On(axis, touch.previous);
    } else {
        Flick(axis, touch);
    }
    if (taken)
        m_flickStartTime = 0.0;
    return taken;
}

void Scroll::StartFlickMeasure(const VtPoint& at)
{
    m_flickStartTime = TimeManager::Now();
    m_flickStart = at;
}

void Scroll::ClampTarget(Axis axis)
{
    const double range = On(axis, m_contentSize) - ViewLength(axis);
    double& target = On(axis, m_target);
    if (target < 0.0)
        target = 0.0;
    else if (target > range)
        target = range > 0.0 ? range : 0.0;
}

void Scroll::Flick(Axis axis, const VtTouchInfo& touch)
{
    const VtRect screen = VtDevice_GetScreenRect();
    const double screenLength = axis == kX ? screen.width : screen.height;
    const double distance = Limit(On(axis, m_flickStart) - On(axis, touch.current), screenLength);
    const double offset = static_cast<int>(On(axis, m_offset));
    const int target = m_bounded ? FlickBounded(distance, offset, static_cast<int>(On(axis, m_contentSize)),
                                                static_cast<int>(ViewLength(axis)))
                                 : FlickFree(distance, offset);
    // FlickFree answers -1 when it has no usable speed; the target then stays where it was.
    if (target != -1)
        On(axis, m_target) = target;
}

// The speed is cut by the factor before each addition, and the sum ends once a step is below the
// factor. From offset 0 at speed 100 and factor 0.3 the steps are 30, 9, 2.7, 0.81 and 0.243,
// ending at about 42.75.
double Scroll::Glide(double offset, double speed, bool timeLimited) const
{
    const double wallStart = VtTimer::GetCurrentTime();
    float v = static_cast<float>(speed);
    double position = offset;
    do {
        v *= static_cast<float>(m_speedFactor);
        position += v;
        // Real time is used because the game clock does not advance inside this loop.
        if (timeLimited && VtTimer::GetCurrentTime() - wallStart > kBoundedLoopSeconds)
            return -1.0;
    } while (std::fabs(v) >= m_speedFactor);
    return position;
}

int Scroll::FlickFree(double distance, double offset) const
{
    const double elapsed = TimeManager::Now() - m_flickStartTime;
    const double speed = distance / elapsed;
    // An infinite speed would never shrink in Glide, and this path asks for no time limit there.
    if (elapsed == 0.0 || !std::isfinite(speed))
        return -1;
    return static_cast<int>(Glide(offset, speed, false));
}

// Returns a target from 0 to the range, whatever the speed. Content 1000 in a view of 400 gives a
// range of 600; from offset 500 at speed 1000 and factor 0.3 the glide would reach about 928, so
// 600 is returned.
int Scroll::FlickBounded(double distance, double offset, int content, int view) const
{
    const VtRect screen = VtDevice_GetScreenRect();
    distance = Limit(distance, screen.height);
    if (offset < 0.0)
        return 0;
    const int range = content - view;
    const int end = view < content ? range : 0;
    if (offset > range)
        return end;
    const double elapsed = TimeManager::Now() - m_flickStartTime;
    if (elapsed == 0.0)
        return 0;
    const double speed = Limit(distance / elapsed, kBoundedSpeedLimit);
    const double position = Glide(offset, speed, true);
    if (position == -1.0 || position < 0.0)
        return 0;
    if (position > range)
        return end;
    return static_cast<int>(position);
}

void Scroll::SetPosition(float x, float y)
{
    m_view.x = x;
    m_view.y = y;
}

void Scroll::AddViewSize(double dw, double dh)
{
    m_view.width += dw;
    m_view.height += dh;
}

void Scroll::SetViewSize(double w, double h)
{
    m_view.width = w;
    m_view.height = h;
}

VtPoint Scroll::GetViewSize() const
{
    return VtPoint::Make(m_view.width, m_view.height);
}

void Scroll::AddContentSize(double dw, double dh)
{
    m_contentSize.x += dw;
    m_contentSize.y += dh;
}

void Scroll::SetContentSize(double w, double h)
{
    m_contentSize = VtPoint::Make(w, h);
}

VtPoint Scroll::GetContentSize() const
{
    return m_contentSize;
}

void Scroll::ScrollBy(double dx, double dy)
{
    m_offset.x += dx;
    m_offset.y += dy;
    m_target.x += dx;
    m_target.y += dy;
}

void Scroll::SetOffset(double x, double y)
{
    m_offset = VtPoint::Make(x, y);
    m_target = m_offset;
}
