#pragma once
// Moves the values of the binary player save between the player data and a save record:
// Capture takes what the file holds (the inventory's items, the pending results) with a
// fresh date stamp; Restore applies a file that passed as a whole, putting its items and
// results into the pending lists for the next upload.

class UserDataManager;
struct PlayerSaveRecord;

class PlayerSaveSnapshot {
  public:
    static void Capture(UserDataManager* player, PlayerSaveRecord* record);
    static void Restore(const PlayerSaveRecord& record, UserDataManager* player);

  private:
    static void CaptureSlots(UserDataManager* player, PlayerSaveRecord* record);
    static void CaptureCollections(UserDataManager* player, PlayerSaveRecord* record);
    static void RestoreValues(const PlayerSaveRecord& record, UserDataManager* player);
    static void RestoreSlots(const PlayerSaveRecord& record, UserDataManager* player);
    static void RestorePets(const PlayerSaveRecord& record, UserDataManager* player);
    static void RestoreItems(const PlayerSaveRecord& record, UserDataManager* player);
    static void RestoreResults(const PlayerSaveRecord& record, UserDataManager* player);
};
