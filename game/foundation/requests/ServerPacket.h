#pragma once
// A received packet as the server list queues it: its command and bytes.

#include <memory>

struct VtSocketPacket;

struct ServerPacket {
    bool handled = false;
    int command = 0;
    std::shared_ptr<const VtSocketPacket> data;
};
