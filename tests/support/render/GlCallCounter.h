#pragma once
// Counts the GL draw calls a program makes and, among them, its texture runs: textured draws
// on another texture than the textured draw before. Its library stands in front of GL's own
// glDrawArrays, glDrawElements and glBindTexture in every program that links it (each call
// goes on to GL), so the drawing code is measured as it runs. No GoogleTest here.

namespace testsupport {

class GlCallCounter {
  public:
    struct Counts {
        long drawCalls = 0;
        long textureRuns = 0;
    };

    // What was counted since the last Reset (or the start).
    static Counts Read();
    // Starts counting again; the next textured draw starts a run.
    static void Reset();
};

} // namespace testsupport
