#pragma once
// Raised when the lobby's main layer is to recommend making an account.

#include <atomic>
#include <cstdint>

extern std::atomic<uint8_t> LobbyAccountNoticeFlag;
