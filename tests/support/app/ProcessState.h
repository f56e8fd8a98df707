#pragma once
// Everything the product keeps for the whole process (singletons, file-level globals, the
// port layer's overrides) put back the way a fresh process has it. The shared test main
// runs Reset() before every test, so the tests of a program pass in any order and any
// number of them can share one process.

namespace testsupport {

class ProcessState {
  public:
    static void Reset();

  private:
    static void ResetPort();
    static void ResetEngine();
    static void ResetGame();
    static void ResetSdk();

    // The game's foundation (player record, tables, texts, resources, requests, popups),
    // units and battle, and start-up.
    static void ResetGameFoundation();
    static void ResetGameUnitsAndBattle();
    static void ResetGameStartup();
    // Daily missions and achievements, stage selection, co-op and the social records the
    // screens fill.
    static void ResetGameScreens();
    static void ResetSocialRecords();
    // The item and currency shops, the store and the social layer.
    static void ResetGameShops();
};

} // namespace testsupport
