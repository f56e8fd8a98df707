#pragma once
// Writes a resource bundle of the SDK ("<Name>.bundle") into an application bundle
// folder: its default string table "Localizable.plist" (an XML property list of texts)
// and plain opaque PNG images at given paths inside it.

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class SdkBundleFixture {
  public:
    using Texts = std::vector<std::pair<std::string, std::string>>;

    // `bundleName` is the folder's name with its extension ("CVPopupResources.bundle").
    SdkBundleFixture(std::string applicationBundle, std::string bundleName);

    const std::string& Path() const { return m_path; }
    bool WriteStrings(const Texts& texts) const;
    // A width x height image of one grey at a path inside the bundle ("images/x.png").
    bool WriteImage(const std::string& relativePath, int width, int height) const;

  private:
    std::string m_path;
};

} // namespace testsupport
