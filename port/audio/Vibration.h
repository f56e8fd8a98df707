#pragma once
// The device vibration. This machine cannot vibrate: a request is only counted.

namespace port {

class Vibration {
  public:
    static void Play();
    // Requests since the process started (tests read it).
    static int PlayCount();
};

} // namespace port
