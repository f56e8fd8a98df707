#pragma once
// The sample bundle's movie scripts: a short opening ("opening_en.xml"), an ending that
// rolls the credits ("ending.xml") and the credit list ("credit.xml"), playable with the
// movie and credit sprite sets of StartupSpriteFixtures.

#include <string>

namespace testsupport {

class SampleBundleScripts {
  public:
    static std::string Opening();
    static std::string Ending();
    static std::string Credits();
    // Writes the three scripts at the bundle's root; false when one cannot be written.
    static bool Write(const std::string& folder);
};

} // namespace testsupport
