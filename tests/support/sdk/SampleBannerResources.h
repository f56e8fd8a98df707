#pragma once
// The sample bundle's "BannerResource.bundle" for the cross-promotion banner: a text in
// English (the base table), French, German and Italian for every dialog key, and plain
// images for both skins ("images/b_…", "images/w_…": the tabs in and out, the background
// frames) and "exit.png". Tab images are drawn at twice the point size. Every image has a
// grey of its own, so a test tells them apart by their pixels.

#include <string>

namespace testsupport {

class SampleBannerResources {
  public:
    static constexpr const char* kBundle = "BannerResource.bundle";
    // Pixel sizes of the tabs along a top or bottom edge; tabs on a side are turned.
    static constexpr int kTabLong = 80;
    static constexpr int kTabShort = 40;
    static constexpr int kExitSide = 60;

    // False, naming the file in `error`, when something cannot be written.
    static bool Write(const std::string& applicationBundle, std::string* error);
};

} // namespace testsupport
