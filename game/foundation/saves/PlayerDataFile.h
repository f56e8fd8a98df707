#pragma once
// The binary player save on disk: "<save folder>/rxdata/<user id>_rx_data.sav". The user id
// must pass the outside-name check; the folder is created 0700 and the file is replaced
// atomically (0600), so a failed write keeps the old file. A file that fails its check
// value or its layout is deleted when read.

#include <string>

struct PlayerSaveRecord;

class PlayerDataFile {
  public:
    static bool Write(const char* userId, const PlayerSaveRecord& record);
    // False for a refused id, a missing file or a rejected one; `record` is then untouched.
    static bool Read(const char* userId, PlayerSaveRecord* record);
    static void Delete(const char* userId);

  private:
    // Folder and file name for the id, the folder created; false (logged) for a refused id.
    static bool Locate(const char* userId, std::string* folder, std::string* name);
};
