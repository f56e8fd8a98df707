#pragma once
// Writes a resource bundle into an application bundle for the SDK's tests and the sample
// bundle: "<bundle>/<Name>.bundle/Localizable.plist" (an XML property list of texts) and
// PNG pictures at paths inside it. No GoogleTest here.

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class SdkBundleFixture {
  public:
    static constexpr const char* kSignResources = "CVSignResources";
    static constexpr int kSpinnerFrames = 8;

    struct Picture {
        // Inside the bundle folder, e.g. "images/ImageActivityIndicator0.png".
        std::string path;
        int width = 0;
        int height = 0;
        // RGBA, rows from the top.
        std::vector<uint8_t> rgba;
    };

    // The keys of the account screens' texts, "CVEmailVerification" to "CVVerificationEmailSent".
    static const std::vector<std::string>& SignResourceKeys();
    // {key: key} for each key.
    static Json::Value KeysAsTexts(const std::vector<std::string>& keys);
    // "images/ImageActivityIndicator<index>.png"
    static std::string SpinnerFramePath(int index);
    // An opaque picture of one colour.
    static Picture Plain(const std::string& path, int width, int height, uint8_t red, uint8_t green, uint8_t blue);

    // False when a file cannot be written.
    static bool Write(const std::string& bundleFolder, const std::string& name, const Json::Value& texts,
                      const std::vector<Picture>& pictures);
    // "CVSignResources" with every key mapped to its own name and eight plain spinner
    // frames of `frameSide` points.
    static bool WriteSignResources(const std::string& bundleFolder, int frameSide = 24);
};

} // namespace testsupport
