/*
 * Points the port's paths at a scratch folder and registers the game builders when first used,
 * then brings up offscreen rendering on request. StartRenderer remembers its outcome, so later
 * calls repeat the first answer.
 */
#include "bench/BenchEnvironment.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/platform/device/VtDevice.h"
#include "game/startup/GameBuilders.h"
#include "port/core/Paths.h"
#include "port/core/Screen.h"
#include "port/gl/EglPbufferContext.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kLandscapeRight = 3;
constexpr int kFitStretch = 1;

} // namespace

BenchEnvironment& BenchEnvironment::Get()
{
    static BenchEnvironment environment;
    return environment;
}

BenchEnvironment::BenchEnvironment()
{
    // mkdtemp overwrites the X characters in place, so the string must be writable and then holds
    // the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "glimmerfolk-bench-XXXXXX").string();
    m_base = ::mkdtemp(pattern.data()) ? pattern : std::string(".");
    m_bundle = m_base + "/bundle";
    std::error_code ignored;
    std::filesystem::create_directories(m_bundle, ignored);
    port::Paths::SetBundle(m_bundle);
    port::Paths::SetHome(m_base + "/home");
    // As the game-scene host does when the game starts.
    GameBuilders::Register();
}

BenchEnvironment::~BenchEnvironment()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_base, ignored);
}

bool BenchEnvironment::StartRenderer()
{
    // A failed attempt is not retried.
    if (m_rendererState != 0)
        return m_rendererState > 0;
    // Static because SetActive receives a bare pointer, which must stay valid after this function
    // returns.
    static std::unique_ptr<port::EglPbufferContext> surface =
        std::make_unique<port::EglPbufferContext>(kWidth, kHeight);
    m_rendererState = surface->MakeCurrent() ? 1 : -1;
    if (m_rendererState < 0)
        return false;
    port::Screen::Set(kWidth, kHeight, 1.0);
    port::GlSurface::SetActive(surface.get());
    VtDevice_SetApplication(nullptr, nullptr);
    VtDevice_SetOrientation(kLandscapeRight);
    VtDevice_SetLogicalScreen(kFitStretch, kWidth, kHeight);
    // Called for its side effect, once the context is current and the logical screen is set.
    VtGraphic2D::GetInstance();
    return true;
}
