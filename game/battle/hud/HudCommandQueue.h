#pragma once
// The battle interface's commands for the scene: 40 records reused in turn, so a record still
// pending when its turn comes again is changed in place, and the pending ones in the order
// they were posted. Frame thread.

#include "game/battle/hud/HudCommand.h"

#include <cstdint>
#include <deque>
#include <memory>

class HudCommandQueue {
  public:
    static constexpr int kRecords = 40;

    HudCommandQueue();

    // The oldest pending command, now taken; the record stays the queue's. Null for none.
    HudCommand* Take();
    void Post(int32_t type, int32_t param, int32_t x, int32_t y);
    // Only the type of the reused record is written.
    void PostType(int32_t type);

  private:
    // The record whose turn it is, now the last in the ring and pending.
    HudCommand* NextRecord();

    std::unique_ptr<HudCommand[]> m_pool;
    std::deque<HudCommand*> m_ring;
    std::deque<HudCommand*> m_pending;
};
