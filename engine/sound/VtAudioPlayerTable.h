#pragma once
// The audio-player tables: a plain registry that makes and releases the platform audio
// players by file name. Two tables exist; only table 0 is used. A released entry keeps its
// name with `loaded` 0; only Finalize removes entries. No lock.

#include <cstdint>

namespace port {
class AudioPlayer;
}

struct VtAudioPlayerTableEntry {
    char* name;
    uint8_t loaded;
    // When 1 an unforced release is refused.
    uint8_t keep;
    port::AudioPlayer* player;
};

// Creates the two tables; the other functions create them on first use too.
void VtAudioPlayerTable_Initialize();
// Releases every player and removes every entry of both tables.
void VtAudioPlayerTable_Finalize();
VtAudioPlayerTableEntry* VtAudioPlayerTable_Find(const char* name, int table);
VtAudioPlayerTableEntry* VtAudioPlayerTable_FindOrAdd(const char* name, int table);
// A new player for a file found in the bundle and not in Documents, else null. A player
// the entry still held is released first.
port::AudioPlayer* VtAudioPlayerTable_Load(const char* name);
// Null for a table above 1, else VtAudioPlayerTable_Load.
port::AudioPlayer* VtAudioPlayerTable_LoadFrom(const char* name, int table);
port::AudioPlayer* VtAudioPlayerTable_GetPlayer(const char* name);
// 0 when there is no entry, or it is kept and `force` is off; else releases the player of a
// loaded table-0 entry and returns 1.
int VtAudioPlayerTable_Release(const char* name, int table, bool force);
