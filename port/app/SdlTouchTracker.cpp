/*
 * Keeps the list of touches that are down and builds from it the full report for each event that
 * changes one. Translate sorts events into Begin and Change; Begin adds an entry, Change updates
 * it and drops it once it has ended. A move or release whose id is not in the list is ignored, for
 * example after CancelAll emptied it while a finger was still down.
 */
#include "port/app/SdlTouchTracker.h"

#include <SDL.h>
#include <algorithm>

namespace port {
namespace {

constexpr int64_t kMouseId = -1;
constexpr int kBegan = 0;
constexpr int kMoved = 1;
constexpr int kStationary = 2;
constexpr int kEnded = 3;
constexpr int kCancelled = 4;

// SDL also makes mouse events out of finger events and marks them with SDL_TOUCH_MOUSEID. Without
// this test one finger would count as two touches.
bool IsRealMouse(uint32_t which)
{
    return which != SDL_TOUCH_MOUSEID;
}

} // namespace

bool SdlTouchTracker::Translate(const SDL_Event& e, int windowWidth, int windowHeight, int* phase,
                                std::vector<TouchPoint>* touches)
{
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        return e.button.button == SDL_BUTTON_LEFT && IsRealMouse(e.button.which) &&
               Begin(kMouseId, e.button.x, e.button.y, phase, touches);
    case SDL_MOUSEMOTION:
        // Motion without the left button held is only hovering and changes no touch.
        return (e.motion.state & SDL_BUTTON_LMASK) && IsRealMouse(e.motion.which) &&
               Change(kMouseId, e.motion.x, e.motion.y, kMoved, phase, touches);
    case SDL_MOUSEBUTTONUP:
        return e.button.button == SDL_BUTTON_LEFT && IsRealMouse(e.button.which) &&
               Change(kMouseId, e.button.x, e.button.y, kEnded, phase, touches);
    case SDL_FINGERDOWN:
        // A finger at x 0.25 in a view 568 points wide is at 142.
        return Begin(e.tfinger.fingerId, e.tfinger.x * windowWidth, e.tfinger.y * windowHeight, phase, touches);
    case SDL_FINGERMOTION:
        return Change(e.tfinger.fingerId, e.tfinger.x * windowWidth, e.tfinger.y * windowHeight, kMoved, phase,
                      touches);
    case SDL_FINGERUP:
        return Change(e.tfinger.fingerId, e.tfinger.x * windowWidth, e.tfinger.y * windowHeight, kEnded, phase,
                      touches);
    default:
        return false;
    }
}

bool SdlTouchTracker::CancelAll(std::vector<TouchPoint>* touches)
{
    if (m_touches.empty())
        return false;
    touches->clear();
    for (Touch& t : m_touches) {
        // Here every touch carries the cancelled phase, unlike in Report, where one touch changes
        // and the others are stationary.
        t.point.phase = kCancelled;
        // The previous location is set to the current one, so a cancelled touch shows no movement.
        t.point.previousX = t.point.x;
        t.point.previousY = t.point.y;
        touches->push_back(t.point);
    }
    m_touches.clear();
    return true;
}

bool SdlTouchTracker::Begin(int64_t id, double x, double y, int* phase, std::vector<TouchPoint>* touches)
{
    // A second press with an id already down is refused, which keeps ids unique in the list.
    if (Find(id))
        return false;
    TouchPoint point;
    point.x = point.previousX = x;
    point.y = point.previousY = y;
    m_touches.push_back({id, point});
    *phase = kBegan;
    *touches = Report(id, kBegan);
    return true;
}

bool SdlTouchTracker::Change(int64_t id, double x, double y, int newPhase, int* phase, std::vector<TouchPoint>* touches)
{
    Touch* touch = Find(id);
    if (!touch)
        return false;
    // The old location must be saved before it is overwritten: a touch at 10 that moves to 15
    // reports previous 10 and current 15.
    touch->point.previousX = touch->point.x;
    touch->point.previousY = touch->point.y;
    touch->point.x = x;
    touch->point.y = y;
    *phase = newPhase;
    *touches = Report(id, newPhase);
    // Removed only after Report, so that the ended touch is still part of its last event.
    if (newPhase == kEnded)
        Forget(id);
    return true;
}

SdlTouchTracker::Touch* SdlTouchTracker::Find(int64_t id)
{
    // The pointer leads into the vector and holds only until a touch is added or removed.
    auto it = std::find_if(m_touches.begin(), m_touches.end(), [id](const Touch& t) { return t.id == id; });
    return it == m_touches.end() ? nullptr : &*it;
}

std::vector<TouchPoint> SdlTouchTracker::Report(int64_t changedId, int phase) const
{
    std::vector<TouchPoint> report;
    for (const Touch& t : m_touches) {
        // The phase is set on a copy. With two fingers down and the second moving, the report has
        // phases 2 and 1.
        TouchPoint point = t.point;
        point.phase = t.id == changedId ? phase : kStationary;
        report.push_back(point);
    }
    return report;
}

void SdlTouchTracker::Forget(int64_t id)
{
    m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(), [id](const Touch& t) { return t.id == id; }),
                    m_touches.end());
}

} // namespace port
