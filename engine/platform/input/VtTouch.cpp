/*
 * Turns touch reports from the platform into a fixed table of touch slots that the game can query.
 * VtTouch_Dispatch locks the live table, frees the slots that ended earlier, applies the reports
 * of its phase and then notifies the scene manager. Reports carry no lasting identity here, so a
 * touch is recognised by its position. A frame thread brackets its work with VtTouch_BeginFrame
 * and VtTouch_EndFrame and reads a stable copy in between; other threads read the live table.
 */
#include "engine/platform/input/VtTouch.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtEngine.h"
#include "engine/scene/VtSceneManager.h"
#include "port/app/TouchPoint.h"

#include <cmath>
#include <initializer_list>
#include <mutex>

namespace {

constexpr int kLastSlot = VtTouch_SlotCount - 1;

struct TouchTable {
    int32_t lastState = 0;
    VtTouchInfo slots[VtTouch_SlotCount];
    // The scan position and filter sit in the table, so each table supports one scan at a time: a
    // scan started inside another one takes over its position.
    int32_t cursor = 0;
    int32_t filter = 0;
};

std::mutex g_touchMutex;
TouchTable g_live;
TouchTable g_frameCopy;
// The table this thread's queries read: the frame copy on the frame thread, else the live one.
thread_local TouchTable* t_frameView = nullptr;

TouchTable& QueryTable()
{
    // Writers use g_live directly; queries must come through here, or a frame would see touches
    // change halfway.
    return t_frameView ? *t_frameView : g_live;
}

bool MatchesFilter(int state, int filter)
{
    // Active is a filter only, covering touches that are down whether or not they have moved.
    if (filter == VtTouchState_Active)
        return state == VtTouchState_Began || state == VtTouchState_Moved;
    return state == filter;
}

bool IsValidSlot(int slot, const char* query)
{
    if (slot >= 0 && slot < VtTouch_SlotCount)
        return true;
    VtDebug_Log("VtTouch : %s of slot %d out of range", query, slot);
    return false;
}

bool EqualInIntegers(const VtPoint& a, const VtPoint& b)
{
    // Truncation forgives small differences: 10.2 and 10.9 match, while 10.9 and 11.0 do not.
    return std::trunc(a.x) == std::trunc(b.x) && std::trunc(a.y) == std::trunc(b.y);
}

// First slot of the live table in `state` for which `match` holds, or -1.
template <typename Match> int FindLiveSlot(int state, Match match)
{
    for (int i = 0; i < VtTouch_SlotCount; ++i)
        if (g_live.slots[i].state == state && match(g_live.slots[i]))
            return i;
    return -1;
}

template <typename Match> int FindLiveSlotInStates(std::initializer_list<int> states, Match match)
{
    // The order of the list is a priority: all slots in the first state are tried before any in
    // the second.
    for (int state : states) {
        int slot = FindLiveSlot(state, match);
        if (slot >= 0)
            return slot;
    }
    return -1;
}

double Ratio(double current, double initial)
{
    // A size that is not yet known gives 1.0, which avoids a division by zero and leaves the
    // coordinate unscaled.
    return current > 0 && initial > 0 ? current / initial : 1.0;
}

// View points to logical units, through pixels and the logical screen set-up.
VtPoint ViewToLogical(const VtPoint& view)
{
    const double screenScale = VtDevice_GetScreenScale();
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect initial = VtDevice_GetInitialScreenRect();
    const VtPoint scale = VtDevice_GetScaleVector();
    VtPoint logical;
    // For example, view x 100, screen scale 2, a screen twice its initial width, scale 1 and
    // initial x 10 give 100 * 2 / 2 * 1 - 10 = 90.
    logical.x = view.x * screenScale / Ratio(screen.width, initial.width) * scale.x - initial.x;
    logical.y = view.y * screenScale / Ratio(screen.height, initial.height) * scale.y - initial.y;
    return logical;
}

bool IsOutsideScreen(const VtPoint& p)
{
    const VtRect screen = VtDevice_GetScreenRect();
    // The right and bottom edges are already outside: at width 480, x 479.5 is inside and 480 is
    // not.
    return p.x < 0 || p.x >= screen.width || p.y < 0 || p.y >= screen.height;
}

bool IsRepeatedBegan(const VtPoint& c)
{
    for (const VtTouchInfo& slot : g_live.slots)
        if (slot.state != VtTouchState_Free && slot.current == c)
            return true;
    return false;
}

void StartTouch(const VtPoint& c, double now)
{
    int slot = FindLiveSlot(VtTouchState_Free, [](const VtTouchInfo&) { return true; });
    // With no slot free, the last one is overwritten and the touch it held is lost.
    VtTouchInfo& info = g_live.slots[slot >= 0 ? slot : kLastSlot];
    info = VtTouchInfo{};
    info.state = VtTouchState_Began;
    info.start = c;
    info.previous = c;
    info.current = c;
    info.previousTime = now;
    info.lastTime = now;
}

void StampChange(VtTouchInfo& info, double now)
{
    info.previousTime = info.lastTime;
    info.lastTime = now;
}

// Returns the state applied: moved, or began when the move matched no touch.
int MoveTouch(const VtPoint& c, const VtPoint& p, double now)
{
    // A move is matched by its previous point, which must equal exactly the position stored by the
    // last report.
    auto isAtPrevious = [&](const VtTouchInfo& info) { return info.current == p; };
    int slot = FindLiveSlotInStates({VtTouchState_Began, VtTouchState_Moved}, isAtPrevious);
    if (slot < 0) {
        StartTouch(c, now);
        return VtTouchState_Began;
    }
    VtTouchInfo& info = g_live.slots[slot];
    // A report without real movement leaves the slot as it is, so a touch that has just begun
    // stays Began and its times do not advance.
    if (info.current != c) {
        info.state = VtTouchState_Moved;
        info.previous = info.current;
        info.current = c;
        StampChange(info, now);
    }
    return VtTouchState_Moved;
}

// The touch an ended or cancelled report at `c` (previously `p`) belongs to, or -1.
int FindEndingSlot(const VtPoint& c, const VtPoint& p)
{
    // The inner lambda captures the point by value because it is returned and outlives the
    // parameter.
    auto beganAt = [](VtPoint at) { return [at](const VtTouchInfo& info) { return info.current == at; }; };
    auto movedNear = [](VtPoint at) {
        return [at](const VtTouchInfo& info) {
            return EqualInIntegers(info.current, at) || EqualInIntegers(info.previous, at);
        };
    };
    auto cancelledAt = [](VtPoint at) {
        return [at](const VtTouchInfo& info) { return info.current == at || info.previous == at; };
    };
    // Matches are tried from most to least certain: the current point before the previous one, and
    // live touches before cancelled ones. A touch still in Began needs an exact position; a moved
    // one may match either of its last two points in whole units.
    int slot = FindLiveSlot(VtTouchState_Began, beganAt(c));
    if (slot < 0)
        slot = FindLiveSlot(VtTouchState_Moved, movedNear(c));
    if (slot < 0)
        slot = FindLiveSlot(VtTouchState_Began, beganAt(p));
    if (slot < 0)
        slot = FindLiveSlot(VtTouchState_Moved, movedNear(p));
    if (slot < 0)
        slot = FindLiveSlot(VtTouchState_Cancelled, cancelledAt(c));
    if (slot < 0)
        slot = FindLiveSlot(VtTouchState_Cancelled, cancelledAt(p));
    return slot;
}

bool EndTouch(int state, const VtPoint& c, const VtPoint& p, double now)
{
    int slot = FindEndingSlot(c, p);
    if (slot < 0)
        return false;
    VtTouchInfo& info = g_live.slots[slot];
    // Only a cancel shifts the previous point. A touch moved from 10 to 20 and closed at 25 keeps
    // previous 10 when ended, but gets 20 when cancelled.
    if (state == VtTouchState_Cancelled)
        info.previous = info.current;
    info.state = state;
    info.current = c;
    StampChange(info, now);
    // The slot is only marked here, so its final state and position stay readable until the next
    // dispatch frees it.
    info.released = 1;
    return true;
}

void FreeReleasedSlots()
{
    for (VtTouchInfo& info : g_live.slots) {
        if (!info.released)
            continue;
        info.released = 0;
        if (info.state == VtTouchState_Ended || info.state == VtTouchState_Cancelled)
            info.state = VtTouchState_Free;
    }
}

int StateForPhase(int phase)
{
    switch (phase) {
    case 0:
        return VtTouchState_Began;
    case 1:
        return VtTouchState_Moved;
    case 3:
        return VtTouchState_Ended;
    case 4:
        return VtTouchState_Cancelled;
    default:
        // Phase 2 and other unlisted values give Free, which VtTouch_Dispatch takes as unknown and
        // drops before touching the table.
        return VtTouchState_Free;
    }
}

} // namespace

void VtTouch_Dispatch(int phase, const std::vector<port::TouchPoint>& touches)
{
    const int state = StateForPhase(phase);
    if (state == VtTouchState_Free) {
        VtDebug_Log("VtTouch : unknown touch phase %d", phase);
        return;
    }
    // The lock stays held through Event_Touch below. A handler must not call VtTouch_Reset,
    // VtTouch_Dispatch or VtTouch_BeginFrame on this thread, since std::mutex is not recursive.
    std::lock_guard<std::mutex> lock(g_touchMutex);
    FreeReleasedSlots();
    bool changed = false;
    for (size_t i = 0; i < touches.size(); ++i) {
        const port::TouchPoint& touch = touches[i];
        // The list may hold touches in other phases; they are skipped here.
        if (touch.phase != phase)
            continue;
        VtPoint current = VtPoint::Make(touch.x, touch.y);
        VtPoint previous = VtPoint::Make(touch.previousX, touch.previousY);
        if (VtTouch_Process(state, static_cast<int>(i), current, previous) == 1)
            changed = true;
    }
    if (!changed)
        return;
    if (VtSceneManager* manager = VtEngine_GetSceneManager())
        manager->Event_Touch();
}

int VtTouch_Process(int state, [[maybe_unused]] int touchNumber, const VtPoint& current, const VtPoint& previous)
{
    // Takes no lock itself while it changes g_live; VtTouch_Dispatch calls it with the mutex held.
    // The result is 1 when the report was accepted and 0 when it was dropped.
    if (state < VtTouchState_Began || state > VtTouchState_Cancelled) {
        VtDebug_Log("VtTouch : unknown touch state %d", state);
        return 0;
    }
    const VtPoint c = ViewToLogical(current);
    const VtPoint p = ViewToLogical(previous);
    // Leaving the screen ends a touch whatever was reported, and a touch that begins out there
    // takes no new slot.
    if (IsOutsideScreen(c))
        state = VtTouchState_Ended;
    const double now = VtTimer::GetCurrentTime();
    int applied = state;
    if (state == VtTouchState_Began) {
        // A second Began at an occupied position would use up another slot for the same touch. It
        // still returns 1, so the scene is notified although nothing changed.
        if (IsRepeatedBegan(c))
            return 1;
        StartTouch(c, now);
    } else if (state == VtTouchState_Moved) {
        applied = MoveTouch(c, p, now);
    } else if (!EndTouch(state, c, p, now)) {
        return 0;
    }
    g_live.lastState = applied;
    return 1;
}

void VtTouch_Reset()
{
    std::lock_guard<std::mutex> lock(g_touchMutex);
    // Only the live table is cleared; a frame in progress keeps its copy until the next
    // VtTouch_BeginFrame.
    g_live = TouchTable{};
}

void VtTouch_Close()
{
    // The mutex lives for the whole process: a frame that starts while the application
    // goes to the background may still take its copy of the table.
}

void VtTouch_BeginFrame()
{
    {
        // The lock covers just the copy, so the frame's later queries neither wait for touch input
        // nor see half-applied reports.
        std::lock_guard<std::mutex> lock(g_touchMutex);
        g_frameCopy = g_live;
    }
    t_frameView = &g_frameCopy;
}

void VtTouch_EndFrame()
{
    // Without this, later queries on the thread would keep reading the old copy.
    t_frameView = nullptr;
}

const VtTouchInfo* VtTouch_GetInfo(int slot)
{
    static const VtTouchInfo freeSlot;
    if (!IsValidSlot(slot, "GetInfo"))
        return &freeSlot;
    // The pointer leads into the table itself, so its contents change when that table is next
    // updated; copy the record to keep it.
    return &QueryTable().slots[slot];
}

int VtTouch_FindFirst(int filter)
{
    TouchTable& table = QueryTable();
    // Starting one before slot 0 lets VtTouch_FindNext examine slot 0 first.
    table.cursor = -1;
    table.filter = filter;
    return VtTouch_FindNext();
}

int VtTouch_FindNext()
{
    TouchTable& table = QueryTable();
    int slot = table.cursor + 1;
    while (slot < VtTouch_SlotCount && !MatchesFilter(table.slots[slot].state, table.filter))
        ++slot;
    // The end is stored as VtTouch_SlotCount and further calls stay there. If only slot 0 matches,
    // VtTouch_FindFirst returns 0, the next call returns VtTouch_SlotCount and VtTouch_IsEnd turns
    // true. Test for the end before using the index.
    table.cursor = slot < VtTouch_SlotCount ? slot : VtTouch_SlotCount;
    return table.cursor;
}

bool VtTouch_IsEnd()
{
    return QueryTable().cursor > kLastSlot;
}

int VtTouch_GetIndex()
{
    return QueryTable().cursor;
}

VtPoint VtTouch_GetPosition(int slot)
{
    if (!IsValidSlot(slot, "GetPosition"))
        return VtPoint{};
    return QueryTable().slots[slot].current;
}

int VtTouch_GetLastState()
{
    return QueryTable().lastState;
}

int VtTouch_GetActiveCount()
{
    return VtTouch_CountInState(VtTouchState_Active);
}

int VtTouch_CountInState(int state)
{
    // States outside the known range count as zero without a log entry.
    if (state < VtTouchState_Free || state > VtTouchState_Active)
        return 0;
    int count = 0;
    for (const VtTouchInfo& info : QueryTable().slots)
        if (MatchesFilter(info.state, state))
            ++count;
    return count;
}
