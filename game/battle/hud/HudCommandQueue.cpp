/*
 * Posting reuses a fixed ring of records and lists them separately as pending, so it allocates no
 * new record. A pointer from Take keeps its values until that record's turn in the ring comes
 * round again.
 */
#include "game/battle/hud/HudCommandQueue.h"

HudCommandQueue::HudCommandQueue() : m_pool(new HudCommand[kRecords]())
{
    for (int i = 0; i < kRecords; ++i)
        m_ring.push_back(&m_pool[i]);
}

HudCommand* HudCommandQueue::Take()
{
    if (m_pending.empty())
        return nullptr;
    HudCommand* command = m_pending.front();
    m_pending.pop_front();
    return command;
}

void HudCommandQueue::Post(int32_t type, int32_t param, int32_t x, int32_t y)
{
    *NextRecord() = HudCommand{type, param, x, y};
}

void HudCommandQueue::PostType(int32_t type)
{
    NextRecord()->type = type;
}

HudCommand* HudCommandQueue::NextRecord()
{
    HudCommand* record = m_ring.front();
    m_ring.pop_front();
    m_ring.push_back(record);
    m_pending.push_back(record);
    return record;
}
