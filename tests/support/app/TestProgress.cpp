/*
 * Keeps one process-wide record of open waits, frames run and the last scene shown, guarded by a
 * single mutex. Each Wait adds an entry when made, counts frames on it and removes it when
 * destroyed, so the list behaves as a stack. Describe turns the record into text under the same
 * lock, so it can be called while another thread is still waiting.
 */
#include "tests/support/app/TestProgress.h"

#include "engine/scene/RXProjectSceneMain.h"
#include "game/battle/Scene.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

namespace testsupport {

namespace {

struct WaitRecord {
    std::string what;
    std::string site;
    int frames = 0;
};

struct Progress {
    std::mutex mutex;
    std::vector<WaitRecord> waits;
    std::string lastFrame;
    long frames = 0;
};

Progress& State()
{
    // Made on first use, which the language guarantees happens once even when several threads
    // arrive together.
    static Progress progress;
    return progress;
}

std::string Site(const char* file, int line)
{
    const std::string path = file;
    // Keeps only the file name: "a/b/C.cpp" and 12 give "C.cpp:12". Without a slash, rfind gives
    // npos, and npos + 1 wraps to 0, so the whole path stays.
    return path.substr(path.rfind('/') + 1) + ":" + std::to_string(line);
}

std::string ClassName(const Scene& scene)
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(scene).name(), nullptr, nullptr, &status), std::free);
    // Falls back to the mangled name when demangling fails.
    return status == 0 && name ? name.get() : typeid(scene).name();
}

} // namespace

TestProgress::Wait::Wait(const std::string& what, const char* file, int line)
{
    Progress& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The size before the push is this wait's own position.
    m_index = state.waits.size();
    state.waits.push_back({what, Site(file, line), 0});
}

TestProgress::Wait::~Wait()
{
    Progress& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Clear may have emptied the list while this wait was alive, hence the check. Shrinking to the
    // index drops this wait and whatever was opened after it.
    if (m_index < state.waits.size())
        state.waits.resize(m_index);
}

void TestProgress::Wait::Frame()
{
    Progress& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (m_index < state.waits.size())
        ++state.waits[m_index].frames;
}

void TestProgress::FrameRun()
{
    Progress& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.frames;
}

void TestProgress::GameSceneShown()
{
    const RXProjectSceneMain* host = RXProjectSceneMain::GetInstance();
    const Scene* scene = host->GetGameScene();
    // The text is built before the lock is taken, so the mutex covers only the assignment.
    const std::string shown =
        "game scene " + std::to_string(host->GetSceneIndex()) + (scene ? " (" + ClassName(*scene) + ")" : "");
    Progress& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.lastFrame = shown;
}

void TestProgress::Clear()
{
    Progress& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.waits.clear();
    state.lastFrame.clear();
    state.frames = 0;
}

std::string TestProgress::Describe()
{
    Progress& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::string text;
    for (const WaitRecord& wait : state.waits)
        text +=
            "waiting at " + wait.site + " for " + wait.what + ", " + std::to_string(wait.frames) + " frames so far\n";
    // The last scene is reported only once FrameRun has counted a frame.
    if (state.frames > 0)
        text += std::to_string(state.frames) + " frames run" +
                (state.lastFrame.empty() ? std::string() : "; the last showed " + state.lastFrame) + "\n";
    return text.empty() ? "no wait and no frame\n" : text;
}

} // namespace testsupport
