/*
 * Keeps one record per event type and decides when a log line is due. Callers ask IsLogEnabled
 * first and call SetLogged afterwards, which restarts the interval.
 */
#include "engine/scene/VtSceneManagerLog.h"

#include "engine/platform/input/VtTimer.h"
#include "engine/platform/system/VtMemory.h"
#include "engine/scene/VtSceneEvent.h"

VtSceneManagerLog::VtSceneManagerLog() : VtLinkedListTemplateP<TAG_VtSceneManager_LogInformation>(0, true)
{
    const double now = VtTimer::GetCurrentTime();
    for (int type = 0; type < VtSceneEvent_Type_Count; ++type) {
        auto* record =
            static_cast<TAG_VtSceneManager_LogInformation*>(VtMemory_Alloc(sizeof(TAG_VtSceneManager_LogInformation)));
        record->enabled = 1;
        // A rate-limited type therefore first comes due one interval after construction.
        record->lastTime = now;
        // Appending in type order makes the list index equal the event type, which Record relies
        // on.
        Insert(GetCount(), record);
    }
    for (int type : {VtSceneEvent_Type_Update, VtSceneEvent_Type_Draw, VtSceneEvent_Type_Input}) {
        Record(type)->rateLimited = 1;
        Record(type)->interval = 1.0;
    }
}

bool VtSceneManagerLog::IsLogEnabled(int eventType)
{
    TAG_VtSceneManager_LogInformation* record = Record(eventType);
    if (!m_masterSwitch || !record || !record->enabled)
        return false;
    if (!record->rateLimited)
        return true;
    // With a last line at 10.0 and an interval of 1.0, the type is due again from 11.0 on.
    return VtTimer::GetCurrentTime() >= record->lastTime + record->interval;
}

void VtSceneManagerLog::SetLogged(int eventType)
{
    if (TAG_VtSceneManager_LogInformation* record = Record(eventType))
        record->lastTime = VtTimer::GetCurrentTime();
}

TAG_VtSceneManager_LogInformation* VtSceneManagerLog::Record(int eventType)
{
    // A type outside the list reads as disabled, and stamping it does nothing.
    if (eventType < 0 || eventType >= GetCount())
        return nullptr;
    return GetAt(eventType);
}
