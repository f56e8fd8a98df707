/*
 * Writes each call on a scene, from construction to deletion, into a log owned by the test, so
 * several scenes sharing one log show their relative order. Scenes made through Build take their
 * log from a file-wide pointer.
 */
#include "tests/support/app/recorders/RecordingGameScene.h"

namespace testsupport {

namespace {

// Must be set before Build runs, because the constructor writes to the log at once.
std::vector<std::string>* g_builderLog = nullptr;

} // namespace

RecordingGameScene::RecordingGameScene(std::vector<std::string>* log, std::string name, int kind)
    : Scene(1), m_log(log), m_name(std::move(name)), m_kind(kind)
{
    m_log->push_back(m_name + ".built");
}

RecordingGameScene::~RecordingGameScene()
{
    m_log->push_back(m_name + ".deleted");
}

void RecordingGameScene::Draw(int flag)
{
    m_log->push_back(m_name + ".draw" + std::to_string(flag));
}

void RecordingGameScene::Touch(int flag)
{
    m_log->push_back(m_name + ".touch" + std::to_string(flag));
}

void RecordingGameScene::Update()
{
    m_log->push_back(m_name + ".update");
}

void RecordingGameScene::OnEnter()
{
    m_log->push_back(m_name + ".enter");
}

Scene* RecordingGameScene::Build(int index)
{
    // Index 2 logs "scene2.built"; the scene is allocated with new and handed over as a raw
    // pointer.
    return new RecordingGameScene(g_builderLog, "scene" + std::to_string(index));
}

void RecordingGameScene::SetBuilderLog(std::vector<std::string>* log)
{
    g_builderLog = log;
}

} // namespace testsupport
