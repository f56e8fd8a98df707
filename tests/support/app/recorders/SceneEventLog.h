#pragma once
// What recording scenes received, in order, with the frame number current at the time.
// Thread-safe; the test advances the frame number (NextFrame) before each frame.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

struct SceneEventRecord {
    std::string scene;
    int kind; // VtSceneEvent_Type
    int frame;
};

class SceneEventLog {
  public:
    void Record(const std::string& scene, int kind);
    void NextFrame() { ++m_frame; }
    int Frame() const { return m_frame; }

    std::vector<SceneEventRecord> Records() const;
    // "scene.kind" per event, e.g. "Logo.initialize"; only frame `frame` when it is given.
    std::vector<std::string> Sequence(int frame = -1) const;
    int Count(const std::string& scene, int kind) const;
    void Clear();

    // "initialize", "update", "willResignActive", ...
    static std::string KindName(int kind);

  private:
    mutable std::mutex m_mutex;
    std::vector<SceneEventRecord> m_records;
    std::atomic<int> m_frame{0};
};

} // namespace testsupport
