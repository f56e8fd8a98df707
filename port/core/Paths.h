#pragma once
// Run-time roots: the application bundle folder and the home folder that holds
// Documents, Library/Caches and Library/Application Support.
// Set once on the main thread before the engine starts (tests set them per test).

#include <string>

namespace port {

class Paths {
  public:
    static void SetBundle(const std::string& dir);
    static void SetHome(const std::string& dir);

    static const std::string& Bundle();
    // The home folder; defaults to $XDG_DATA_HOME/glimmerfolk, else ~/.local/share/glimmerfolk.
    static const std::string& Home();
    static std::string Documents();
    static std::string Caches();
    static std::string ApplicationSupport();
};

} // namespace port
