/*
 * Gives fuzz targets one shared process-wide setup, built by the first call to Get and torn down
 * at exit. The constructor points the port's paths into a temporary folder before it starts the
 * player record, and the static helpers add the renderer, the input path, file writing and reply
 * parsing on top.
 */
#include "fuzz/FuzzEnvironment.h"

#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/startup/GameBuilders.h"
#include "port/core/Paths.h"
#include "port/core/PlatformLog.h"
#include "tests/support/render/GlTestContext.h"

#include <tinyxml.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::string& InputPathSlot()
{
    static std::string path;
    return path;
}

} // namespace

FuzzEnvironment& FuzzEnvironment::Get()
{
    static FuzzEnvironment environment;
    return environment;
}

FuzzEnvironment::FuzzEnvironment()
{
    // As in the tests: no sound device, software GL without a display.
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    ::setenv("EGL_PLATFORM", "surfaceless", 0);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string, and
    // afterwards it holds the new folder's name.
    std::string pattern = (std::filesystem::temp_directory_path() / "glimmerfolk-fuzz-XXXXXX").string();
    m_base = ::mkdtemp(pattern.data()) ? pattern : std::string(".");
    m_bundle = m_base + "/bundle";
    std::error_code ignored;
    std::filesystem::create_directories(m_bundle, ignored);
    port::Paths::SetBundle(m_bundle);
    port::Paths::SetHome(m_base + "/home");
    // As the game-scene host does when the game starts.
    GameBuilders::Register();
    SilenceLog();
    UserDataManager::Initialize();
}

FuzzEnvironment::~FuzzEnvironment()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_base, ignored);
}

std::string FuzzEnvironment::SaveFolder() const
{
    return UserDataManager::GetInstance()->GetSaveFolderPath();
}

std::string FuzzEnvironment::Documents() const
{
    return port::Paths::Documents();
}

bool FuzzEnvironment::StartRenderer()
{
    // Runs the constructor first, so the software GL variables are in the environment before the
    // context is created.
    Get();
    // Made once and never deleted, so a failed first attempt is also the answer to later calls.
    static const testsupport::GlTestContext* renderer = new testsupport::GlTestContext();
    return renderer->IsValid();
}

void FuzzEnvironment::SilenceLog()
{
    // Only the variable's presence counts: even GLIMMERFOLK_FUZZ_LOG=0 keeps the log.
    if (!std::getenv("GLIMMERFOLK_FUZZ_LOG"))
        port::PlatformLog::SetSink([](const std::string&) {});
}

void FuzzEnvironment::SetInputPath(const std::string& path)
{
    InputPathSlot() = path;
}

const std::string& FuzzEnvironment::InputPath()
{
    return InputPathSlot();
}

void FuzzEnvironment::WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void FuzzEnvironment::ParseReply(const uint8_t* data, size_t size, TiXmlDocument* document)
{
    // The parser takes an int length, which a larger size would not fit.
    if (size > INT_MAX)
        return;
    RequestCipher::GetInstance()->ParseXmlBody(reinterpret_cast<const char*>(data), static_cast<int>(size), document,
                                               true);
}
