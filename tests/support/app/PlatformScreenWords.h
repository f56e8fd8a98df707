#pragma once
// The words of the screens the platform, the publisher's SDK and the world show over the game,
// in one language: the SDK's resource bundles, the game service's view and its titles, and the
// world's help, notice and event pages. Set beside the same screens in English, they give the
// English words a screen in another language must not show.

#include <string>
#include <vector>

namespace testsupport {

class PlatformScreenWords {
  public:
    // "en", "fr", "de" or "it".
    static std::vector<std::string> Texts(const std::string& language);
};

} // namespace testsupport
