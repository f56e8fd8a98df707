/*
 * Keeps the bundle and home folders in two function-local statics and builds the other folders
 * from the home on each call, so they follow a later SetHome. There is no lock: the setters must
 * not run while another thread reads.
 */
#include "port/core/Paths.h"

#include <cstdlib>

namespace port {
namespace {

std::string& BundleDir()
{
    static std::string dir = ".";
    return dir;
}

std::string DefaultHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset.
    if (xdg && *xdg)
        return std::string(xdg) + "/glimmerfolk";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/glimmerfolk";
}

std::string& HomeDir()
{
    // The environment is read once, at the first use of the home folder; later changes to it have
    // no effect.
    static std::string dir = DefaultHome();
    return dir;
}

std::string WithoutTrailingSlash(std::string dir)
{
    // Turns "/data//" into "/data" but keeps a lone "/".
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

} // namespace

void Paths::SetBundle(const std::string& dir)
{
    BundleDir() = WithoutTrailingSlash(dir);
}
void Paths::SetHome(const std::string& dir)
{
    HomeDir() = WithoutTrailingSlash(dir);
}
const std::string& Paths::Bundle()
{
    return BundleDir();
}
const std::string& Paths::Home()
{
    return HomeDir();
}
std::string Paths::Documents()
{
    return Home() + "/Documents";
}
std::string Paths::Caches()
{
    return Home() + "/Library/Caches";
}
std::string Paths::ApplicationSupport()
{
    return Home() + "/Library/Application Support";
}

} // namespace port
