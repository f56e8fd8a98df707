#pragma once
// Writes a resource bundle of the SDK ("<Name>.bundle") into an application bundle
// folder: its default string table "Localizable.plist" (an XML property list of texts),
// a table per language beside it ("fr.lproj/Localizable.plist") and PNG images at given
// paths inside it. Also writes the account screens'
// "CVSignResources.bundle" with each key as its own text, so tests read keys.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// An image a sample bundle carries, by name and size.
struct SampleImage {
    const char* name;
    int width;
    int height;
};

// One text of a bundle in each language the game offers; the English one is the base table's.
struct LocalizedText {
    const char* key;
    const char* english;
    const char* french;
    const char* german;
    const char* italian;
};

class SdkBundleFixture {
  public:
    using Texts = std::vector<std::pair<std::string, std::string>>;
    using LocalizedTexts = std::vector<LocalizedText>;

    static constexpr const char* kSignResources = "CVSignResources.bundle";
    static constexpr int kSpinnerFrames = 8;

    // The keys of the account screens' texts, "CVEmailVerification" to "CVVerificationEmailSent".
    static const std::vector<std::string>& SignResourceKeys();
    // "images/ImageActivityIndicator<index>.png"
    static std::string SpinnerFramePath(int index);
    // kSignResources with every account key mapped to its own name, and eight plain spinner
    // frames of `frameSide` points.
    static bool WriteSignResources(const std::string& applicationBundle, int frameSide = 24);

    // `bundleName` is the folder's name with its extension ("CVPopupResources.bundle").
    SdkBundleFixture(std::string applicationBundle, std::string bundleName);

    const std::string& Path() const { return m_path; }
    bool WriteStrings(const Texts& texts) const;
    // The base table in English and a table for French, German and Italian.
    bool WriteLocalizedStrings(const LocalizedTexts& texts) const;
    // The texts of one language's column: "en" (the base table's), "fr", "de" or "it".
    static Texts InLanguage(const LocalizedTexts& texts, const std::string& language);
    // A width x height image of one grey at a path inside the bundle ("images/x.png").
    bool WriteImage(const std::string& relativePath, int width, int height) const;
    // RGBA pixels, rows from the top, at a path inside the bundle.
    bool WritePicture(const std::string& relativePath, int width, int height, const std::vector<uint8_t>& rgba) const;

  private:
    bool WriteTable(const std::string& relativePath, const Texts& texts) const;

    std::string m_path;
};

} // namespace testsupport
