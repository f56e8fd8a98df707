#pragma once
// A game scene for host tests: counts what the host calls on it and logs its deletion,
// so a test sees which scene drew, updated, took a touch or was entered, and when.

#include "game/battle/Scene.h"

#include <string>
#include <vector>

namespace testsupport {

class RecordingGameScene : public Scene {
  public:
    // Events go to `log` as "<name>.<event>"; the log must outlive the scene.
    RecordingGameScene(std::vector<std::string>* log, std::string name, int kind = 0);
    ~RecordingGameScene() override;

    void Draw(int flag) override;
    void Touch(int flag) override;
    void Update() override;
    void OnEnter() override;
    int GetKind() override { return m_kind; }

    // Builds "scene<index>" recording into the log set by SetBuilderLog.
    static Scene* Build(int index);
    static void SetBuilderLog(std::vector<std::string>* log);

  private:
    std::vector<std::string>* m_log;
    std::string m_name;
    int m_kind;
};

} // namespace testsupport
