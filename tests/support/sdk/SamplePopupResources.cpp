#include "tests/support/sdk/SamplePopupResources.h"

#include "tests/support/sdk/SdkBundleFixture.h"

namespace testsupport {
namespace {

// The popup view's images, under each style's prefix. The close button's caption is drawn
// into its images in a font sized for two pixels per point: they have twice its frame's size.
constexpr SampleImage kStyledImages[] = {
    {"bottom_bar.png", 720, 45}, {"close_default.png", 124, 66}, {"close_touch.png", 124, 66},
    {"check_off.png", 32, 33},   {"check_on.png", 32, 33},
};

// The notice board's images and the error page's icon.
constexpr SampleImage kPlainImages[] = {
    {"top_bar.png", 800, 45},
    {"modal_close_default.png", 45, 45},
    {"modal_close_touch.png", 45, 45},
    {"modal_back_default.png", 45, 45},
    {"modal_back_touch.png", 45, 45},
    {"ImageIconNotShow.png", SamplePopupResources::kIconWidth, SamplePopupResources::kIconHeight},
};

const SdkBundleFixture::Texts& PopupTexts()
{
    static const SdkBundleFixture::Texts texts = {
        {"CVPopupClose", "Close"},
        {"CVPopupNotShowToday", "Do not show again today"},
        {"CVPopupNetworkError", "The page cannot be shown. Please check the network connection."},
        {"CVPopupDialogDownloadGameMessage", "This game is not installed. Open its store page?"},
        {"CVPopupDialogDownloadGameNegativeText", "Later"},
        {"CVPopupDialogDownloadGamePositiveText", "Install"},
        {"CVPopupDialogStartGameMessage", "Start this game now?"},
        {"CVPopupDialogStartGameNegativeText", "Later"},
        {"CVPopupDialogStartGamePositiveText", "Start"},
        {"CVPopupNoticeTitle", "Notices"},
    };
    return texts;
}

} // namespace

bool SamplePopupResources::Write(const std::string& applicationBundle, std::string* error)
{
    const SdkBundleFixture bundle(applicationBundle, "CVPopupResources.bundle");
    auto fail = [&](const std::string& file) {
        *error = "writing " + bundle.Path() + "/" + file + " failed";
        return false;
    };
    if (!bundle.WriteStrings(PopupTexts()))
        return fail("Localizable.plist");
    for (const char* prefix : {"b_", "w_"}) {
        for (const SampleImage& image : kStyledImages) {
            const std::string path = std::string("images/") + prefix + image.name;
            if (!bundle.WriteImage(path, image.width, image.height))
                return fail(path);
        }
    }
    for (const SampleImage& image : kPlainImages) {
        const std::string path = std::string("images/") + image.name;
        if (!bundle.WriteImage(path, image.width, image.height))
            return fail(path);
    }
    return true;
}

} // namespace testsupport
