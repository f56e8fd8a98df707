#pragma once
// One address of the server list.

struct ServerEntry {
    int protocol = 0;
    char address[256] = {};
    int port = 0;
};
