#pragma once
// One enemy wave trigger of a stage (key: world, stage; any number per stage, in file order).

#include <cstdint>

class TableFieldSource;

class StageWaveRecord {
  public:
    // Takes the 84-byte file record; the fire count and last fire time become 0.
    void Read(TableFieldSource& source);

    int16_t value1 = 0;
    uint8_t world = 0;
    uint8_t stage = 0;
    uint8_t value4 = 0;
    int16_t enemyCharacter = 0;
    int32_t costume = 0;
    // Decimal digit pairs SSHHAA: size, hit points and attack of the spawned enemy in tenths.
    int32_t strengthCode = 0;
    // Multiplier x 10000 + soul-chance bonus x 100 + item-chance bonus of its drops.
    int32_t dropBonusCode = 0;
    // 0 timed, 1 warning, 2 base health.
    uint8_t triggerKind = 0;
    // 0 = no limit.
    int16_t repeatLimit = 0;
    // Seconds of play time.
    double startTime = 0;
    uint8_t healthPercent = 0;
    // Seconds between two firings.
    double interval = 0;

    // Kept by the wave trigger.
    int16_t fireCount = 0;
    double lastFireTime = 0;
};
