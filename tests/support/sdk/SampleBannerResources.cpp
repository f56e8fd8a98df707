/*
 * Fills one resource bundle: first the text tables, then the skinned images, then the exit
 * picture. Write drives it and passes one running grey value to WriteGrey, so that no two pictures
 * share a colour. The first failure ends the run with a message in the caller's string, and files
 * written before it stay on disk.
 */
#include "tests/support/sdk/SampleBannerResources.h"

#include "tests/support/sdk/SdkBundleFixture.h"

#include <cstdint>
#include <vector>

namespace testsupport {
namespace {

// A tab on a top or bottom edge is 80 wide by 40 high; one on the left or right edge has the two
// swapped, 40 by 80.
constexpr int kLong = SampleBannerResources::kTabLong;
constexpr int kShort = SampleBannerResources::kTabShort;

// Inside "images/", after each skin's prefix.
constexpr SampleImage kSkinImages[] = {
    {"bookmark_up.png", kLong, kShort},
    {"bookmark_up_show.png", kLong, kShort},
    {"bookmark_down.png", kLong, kShort},
    {"bookmark_down_show.png", kLong, kShort},
    {"bookmark_left.png", kShort, kLong},
    {"bookmark_right.png", kShort, kLong},
    {"bookmark_right_show.png", kShort, kLong},
    {"banner_bg_bottom.png", 120, 60},
    {"banner_bg_top.png", 120, 60},
};

// Each row is the key, then English, French, German and Italian. Position alone decides the
// language, so swapped columns would still compile but put words in the wrong table.
const SdkBundleFixture::LocalizedTexts& BannerTexts()
{
    static const SdkBundleFixture::LocalizedTexts texts = {
        {"CVBannerDialogDownloadGameMessage", "Install this game?", "Installer ce jeu ?", "Dieses Spiel installieren?",
         "Installare questo gioco?"},
        {"CVBannerDialogDownloadGameNegativeText", "Later", "Plus tard", "Später", "Più tardi"},
        {"CVBannerDialogDownloadGamePositiveText", "Install", "Installer", "Installieren", "Installa"},
        {"CVBannerDialogStartGameMessage", "Start this game?", "Lancer ce jeu ?", "Dieses Spiel starten?",
         "Avviare questo gioco?"},
        {"CVBannerDialogStartGameNegativeText", "Later", "Plus tard", "Später", "Più tardi"},
        {"CVBannerDialogStartGamePositiveText", "Start", "Lancer", "Starten", "Avvia"},
        {"CVBannerNetworkError", "The network is not available.", "Le réseau n'est pas disponible.",
         "Das Netzwerk ist nicht verfügbar.", "La rete non è disponibile."},
    };
    return texts;
}

// The caller's error must point to a string; it is touched only on failure.
bool WriteGrey(const SdkBundleFixture& bundle, const std::string& path, int width, int height, uint8_t grey,
               std::string* error)
{
    // Filling with 255 makes the alpha bytes opaque up front; the loop then overwrites just the
    // three colour bytes of each pixel.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = rgba[i + 1] = rgba[i + 2] = grey;
    if (bundle.WritePicture(path, width, height, rgba))
        return true;
    *error = "writing " + bundle.Path() + "/" + path + " failed";
    return false;
}

} // namespace

bool SampleBannerResources::Write(const std::string& applicationBundle, std::string* error)
{
    const SdkBundleFixture bundle(applicationBundle, kBundle);
    if (!bundle.WriteLocalizedStrings(BannerTexts())) {
        *error = "writing " + bundle.Path() + "/Localizable.plist failed";
        return false;
    }
    // The eighteen skinned images take 20, 30 and so on up to 190, and exit.png gets the 200 left
    // at the end. There is room for five more images before the byte wraps past 255.
    uint8_t grey = 20;
    for (const char* skin : {"images/b_", "images/w_"}) {
        for (const SampleImage& image : kSkinImages) {
            if (!WriteGrey(bundle, skin + std::string(image.name), image.width, image.height, grey, error))
                return false;
            grey = static_cast<uint8_t>(grey + 10);
        }
    }
    return WriteGrey(bundle, "exit.png", kExitSide, kExitSide, grey, error);
}

} // namespace testsupport
