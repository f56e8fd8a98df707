/*
 * Creates the shared queue once; concurrent first calls get the same instance.
 */
#include "game/battle/EventQueue.h"

EventQueue* EventQueue::GetInstance()
{
    static EventQueue* instance = new EventQueue();
    return instance;
}

