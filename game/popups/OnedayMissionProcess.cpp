/*
 * Serves the mission board from one shared instance and deletes its save file on request. That
 * reset leaves the slots and the day stamp in memory as they are.
 */
#include "game/popups/OnedayMissionProcess.h"

#include "game/foundation/player/UserDataManager.h"

OnedayMissionProcess* OnedayMissionProcess::GetInstance()
{
    static OnedayMissionProcess* instance = new OnedayMissionProcess();
    return instance;
}

void OnedayMissionProcess::ResetProgress()
{
    UserDataManager::GetInstance()->DeleteSaveFile("rx_private_odmf.dat");
}

OnedayMissionSlot* OnedayMissionProcess::GetSlot(int index)
{
    return index >= 0 && index < kSlotCount ? &m_slots[index] : nullptr;
}

void OnedayMissionProcess::AddProgress(int /*kind*/, int /*subKind*/, int /*amount*/) {}
