#pragma once
// One received binary packet: its id and payload.

#include <cstdint>
#include <vector>

struct VtSocketPacket {
    uint32_t id = 0;
    std::vector<uint8_t> data;
};
