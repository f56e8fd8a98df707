#pragma once
// The touch table: ten slots that mirror the fingers on the screen, in logical units.
// The main thread feeds it with VtTouch_Dispatch under the touch mutex; game code reads it
// with the queries below, which share one search cursor and take no lock.
// A frame reads its own copy of the table, taken under the touch mutex by
// VtTouch_BeginFrame before the frame mutex; every other caller, including the scene
// handlers that a dispatch calls, reads the live table.

#include "engine/platform/input/VtTouchInfo.h"

#include <vector>

namespace port {
struct TouchPoint;
}

constexpr int VtTouch_SlotCount = 10;

// Phase 0 began, 1 moved, 3 ended, 4 cancelled; `touches` are all touches of the event in
// view points. When the batch changed the table, the top scene gets a touch event.
void VtTouch_Dispatch(int phase, const std::vector<port::TouchPoint>& touches);
// Applies one touch report (state 1 to 4, points in view points). 1 when the table changed
// or the report was absorbed, 0 when it was ignored. Searches with a cursor of its own.
int VtTouch_Process(int state, int touchNumber, const VtPoint& current, const VtPoint& previous);

// Clears the whole table.
void VtTouch_Reset();
// Called when the application leaves the foreground; the mutex stays usable.
void VtTouch_Close();

// The frame thread's copy of the table: taken at frame start, read by this thread's queries
// until VtTouch_EndFrame.
void VtTouch_BeginFrame();
void VtTouch_EndFrame();

const VtTouchInfo* VtTouch_GetInfo(int slot);
// Filter: a state, or VtTouchState_Active for began or moved. Returns the cursor.
int VtTouch_FindFirst(int filter);
// Moves the cursor to the next matching slot; 10 when there is none.
int VtTouch_FindNext();
bool VtTouch_IsEnd();
int VtTouch_GetIndex();
VtPoint VtTouch_GetPosition(int slot);
// The state the latest processed touch received.
int VtTouch_GetLastState();
int VtTouch_GetActiveCount();
// 0 to 4, or 5 for began or moved; 0 for any other value.
int VtTouch_CountInState(int state);
