#pragma once
// The per-world cache of the best scores among the player and the player's friends, as the
// game server's stage rankings gave them: "stagerank/srNN.dat" under the save folder, the
// time it was written (wall clock), then the friends' list and the player's own list, each
// a count and 12-byte records, little-endian. A file whose size does not match its counts
// reads as missing, with one log line. Written whole to a temporary file and renamed (folder 0700, file 0600),
// so a failed write keeps the old file.

#include "game/stageselect/StageRankEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class StageRankCache {
  public:
    static constexpr const char* kFolder = "/stagerank";

    // The save folder followed by "/stagerank".
    static std::string FolderPath();
    // "sr%02d.dat" for the world, and its path in the folder.
    static std::string FileName(int world);
    static std::string FilePath(int world);

    // Replaces the contents with the world's file; false (and empty lists) when the file is
    // missing or damaged.
    bool Read(int world);
    // Creates the folder and replaces the world's file; false when it could not be written.
    bool Write(int world) const;
    // The file still stands for the server's rankings `refreshSeconds` after it was written.
    bool IsFresh(double now, int refreshSeconds) const { return now < savedTime + refreshSeconds; }

    // Wall-clock seconds of the server reply the file was written from.
    double savedTime = 0.0;
    std::vector<StageRankEntry> friends;
    std::vector<StageRankEntry> own;

  private:
    // Fills the contents from the file's bytes; false when the size does not match the counts.
    bool Parse(const std::vector<uint8_t>& bytes);
};
