/*
 * Defines the one shared flag, lowered at start and atomic, so threads can use it without a lock.
 */
#include "game/lobby/LobbyAccountNoticeFlag.h"

std::atomic<uint8_t> LobbyAccountNoticeFlag{0};
