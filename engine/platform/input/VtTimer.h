#pragma once
// The frame timer: seconds between the last two frames, the frame rate measured over
// one-second windows, and the current time and local date. Ticks and deltas follow the
// monotonic clock; the current time and the date follow the real clock (Unix epoch).
// Written by the frame thread (Tick) and under the frame mutex (Reset).

struct VtLocalDate {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;   // day of the month
    int hour = 0;
    int minute = 0;
    double second = 0.0;
};

class VtTimer {
  public:
    static void Initialize();
    // As Initialize, but keeps the rate window: the next delta is 0.001 s, not the pause.
    static void Reset();
    // Once per frame, before the scenes update.
    static void Tick();

    static double GetDeltaTime();
    // Frames per second of the last full window.
    static double GetFps();
    // Seconds since 1970-01-01 UTC.
    static double GetCurrentTime();
    // Now in the default time zone.
    static void GetLocalDate(VtLocalDate* date);
};
