/*
 * Keeps one list of events that scenes append to and tests query. Record, Records and Clear take
 * the mutex themselves; Sequence and Count work on the copy that Records returns, so they filter
 * without holding the lock and see one consistent moment. The mutex is not recursive, so a method
 * that holds it must not call another that locks.
 */
#include "tests/support/app/recorders/SceneEventLog.h"

#include "engine/scene/VtSceneEvent.h"

namespace testsupport {

void SceneEventLog::Record(const std::string& scene, int kind)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.push_back({scene, kind, m_frame});
}

std::vector<SceneEventRecord> SceneEventLog::Records() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}

std::vector<std::string> SceneEventLog::Sequence(int frame) const
{
    std::vector<std::string> sequence;
    // Any negative frame selects all events. With frame 2, an event recorded after two NextFrame
    // calls is kept, because the count starts at 0.
    for (const SceneEventRecord& record : Records())
        if (frame < 0 || record.frame == frame)
            sequence.push_back(record.scene + "." + KindName(record.kind));
    return sequence;
}

int SceneEventLog::Count(const std::string& scene, int kind) const
{
    int count = 0;
    for (const SceneEventRecord& record : Records())
        if (record.scene == scene && record.kind == kind)
            ++count;
    return count;
}

void SceneEventLog::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The frame number is kept, so later events go on from the current frame.
    m_records.clear();
}

std::string SceneEventLog::KindName(int kind)
{
    switch (kind) {
    case VtSceneEvent_Type_Initialize:
        return "initialize";
    case VtSceneEvent_Type_Finalize:
        return "finalize";
    case VtSceneEvent_Type_Input:
        return "input";
    case VtSceneEvent_Type_Touch:
        return "touch";
    case VtSceneEvent_Type_Update:
        return "update";
    case VtSceneEvent_Type_Draw:
        return "draw";
    case VtSceneEvent_Type_Notification:
        return "notification";
    case VtSceneEvent_Type_WillResignActive:
        return "willResignActive";
    case VtSceneEvent_Type_DidBecomeActive:
        return "didBecomeActive";
    case VtSceneEvent_Type_DidEnterBackground:
        return "didEnterBackground";
    case VtSceneEvent_Type_WillEnterForeground:
        return "willEnterForeground";
    default:
        // An unlisted kind stays readable in a sequence: 99 gives "kind99".
        return "kind" + std::to_string(kind);
    }
}

} // namespace testsupport
