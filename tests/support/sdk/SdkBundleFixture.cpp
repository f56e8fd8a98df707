#include "tests/support/sdk/SdkBundleFixture.h"

#include "port/graphics/PngWriter.h"
#include "tests/support/sdk/PlistXmlWriter.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace testsupport {

const std::vector<std::string>& SdkBundleFixture::SignResourceKeys()
{
    static const std::vector<std::string> keys = {
        "CVEmailVerification",
        "CVFacebookAccountNoticeContent",
        "CVFacebookAccountNoticeTitle",
        "CVFacebookAccountNoticeTitleDesc",
        "CVFacebookAnotherAccountNoticeContent",
        "CVFacebookAnotherAccountNoticeTitle",
        "CVFacebookCannotUseDesc",
        "CVFacebookNoticeUpper",
        "CVFailPhoneNumberHasUpdated",
        "CVPasswordHasUpdated",
        "CVPasswordUpdated",
        "CVPhoneNumberHasUpdated",
        "CVPhoneNumberUpdated",
        "CVSignInNowAlertContent",
        "CVStringChangeEmail",
        "CVStringChangePassword",
        "CVStringChangePhoneNumber",
        "CVStringClose",
        "CVStringConfirm",
        "CVStringContinueLogin",
        "CVStringFindEmail",
        "CVStringFindPassword",
        "CVStringLogin",
        "CVStringNetworkError",
        "CVStringNetworkErrorDescription",
        "CVStringNewAccount",
        "CVStringNo",
        "CVStringPasswordChangeComplete",
        "CVStringPasswordChangeLoginAgain",
        "CVStringProfileName",
        "CVStringReload",
        "CVStringRetry",
        "CVStringShowPolicy",
        "CVStringShowStipulation",
        "CVStringSignUp",
        "CVStringVerifyPhoneNumber",
        "CVStringYes",
        "CVVerificationEmailSent",
    };
    return keys;
}

Json::Value SdkBundleFixture::KeysAsTexts(const std::vector<std::string>& keys)
{
    Json::Value texts(Json::objectValue);
    for (const std::string& key : keys)
        texts[key] = key;
    return texts;
}

std::string SdkBundleFixture::SpinnerFramePath(int index)
{
    return "images/ImageActivityIndicator" + std::to_string(index) + ".png";
}

SdkBundleFixture::Picture SdkBundleFixture::Plain(const std::string& path, int width, int height, uint8_t red,
                                                  uint8_t green, uint8_t blue)
{
    Picture picture;
    picture.path = path;
    picture.width = width;
    picture.height = height;
    for (int i = 0; i < width * height; ++i)
        picture.rgba.insert(picture.rgba.end(), {red, green, blue, 255});
    return picture;
}

bool SdkBundleFixture::Write(const std::string& bundleFolder, const std::string& name, const Json::Value& texts,
                             const std::vector<Picture>& pictures)
{
    const std::filesystem::path folder = std::filesystem::path(bundleFolder) / (name + ".bundle");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream strings(folder / "Localizable.plist", std::ios::binary | std::ios::trunc);
    strings << PlistXmlWriter::Document(texts);
    strings.close();
    if (error || !strings)
        return false;
    for (const Picture& picture : pictures) {
        const std::filesystem::path path = folder / picture.path;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error || !port::PngWriter::Write(path.string(), picture.width, picture.height, picture.rgba))
            return false;
    }
    return true;
}

bool SdkBundleFixture::WriteSignResources(const std::string& bundleFolder, int frameSide)
{
    std::vector<Picture> frames;
    for (int i = 0; i < kSpinnerFrames; ++i)
        frames.push_back(Plain(SpinnerFramePath(i), frameSide, frameSide, 240, static_cast<uint8_t>(30 * i), 40));
    return Write(bundleFolder, kSignResources, KeysAsTexts(SignResourceKeys()), frames);
}

} // namespace testsupport
