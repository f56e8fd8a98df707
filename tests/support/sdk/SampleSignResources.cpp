#include "tests/support/sdk/SampleSignResources.h"

#include "tests/support/sdk/SdkBundleFixture.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace testsupport {
namespace {

constexpr int kDots = 8;
constexpr double kRingRadius = 13;
constexpr double kDotRadius = 3.5;

const std::map<std::string, std::string>& SignTexts()
{
    static const std::map<std::string, std::string> texts = {
        {"CVEmailVerification", "Verify your e-mail"},
        {"CVFacebookAccountNoticeContent", "Sign in with that Facebook account to continue."},
        {"CVFacebookAccountNoticeTitle", "This device's account uses Facebook"},
        {"CVFacebookAccountNoticeTitleDesc", "It is linked to the Facebook account:"},
        {"CVFacebookAnotherAccountNoticeContent", "Do you want to sign in with this Facebook account instead?"},
        {"CVFacebookAnotherAccountNoticeTitle", "You signed in with another Facebook account than before:"},
        {"CVFacebookCannotUseDesc", "This Facebook account belongs to another player and cannot be used here."},
        {"CVFacebookNoticeUpper", "Facebook"},
        {"CVFailPhoneNumberHasUpdated", "Your phone number could not be changed."},
        {"CVPasswordHasUpdated", "Your password has been changed."},
        {"CVPasswordUpdated", "Password changed"},
        {"CVPhoneNumberHasUpdated", "Your phone number has been changed."},
        {"CVPhoneNumberUpdated", "Phone number changed"},
        {"CVSignInNowAlertContent", "Make a new account, or sign in to the one you have?"},
        {"CVStringChangeEmail", "Change E-mail"},
        {"CVStringChangePassword", "Change Password"},
        {"CVStringChangePhoneNumber", "Change Phone Number"},
        {"CVStringClose", "Close"},
        {"CVStringConfirm", "OK"},
        {"CVStringContinueLogin", "Sign In"},
        {"CVStringFindEmail", "Find Your ID"},
        {"CVStringFindPassword", "Find Your Password"},
        {"CVStringLogin", "Sign In"},
        {"CVStringNetworkError", "Network Error"},
        {"CVStringNetworkErrorDescription", "Check your connection and try again."},
        {"CVStringNewAccount", "New Account"},
        {"CVStringNo", "No"},
        {"CVStringPasswordChangeComplete", "Password Changed"},
        {"CVStringPasswordChangeLoginAgain", "Please sign in again with your new password."},
        {"CVStringProfileName", "Profile"},
        {"CVStringReload", "Reload"},
        {"CVStringRetry", "Retry"},
        {"CVStringShowPolicy", "Privacy Policy"},
        {"CVStringShowStipulation", "Terms of Service"},
        {"CVStringSignUp", "Sign Up"},
        {"CVStringVerifyPhoneNumber", "Verify Phone Number"},
        {"CVStringYes", "Yes"},
        {"CVVerificationEmailSent", "We sent you a verification e-mail."},
    };
    return texts;
}

// Frame `frame`: a ring of dots, the one at `frame` brightest and the ones behind it fading.
std::vector<uint8_t> SpinnerFrame(int frame)
{
    constexpr int side = SampleSignResources::kFrameSide;
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4, 0);
    const double centre = side / 2.0;
    for (int dot = 0; dot < kDots; ++dot) {
        const double angle = 2 * M_PI * dot / kDots - M_PI / 2;
        const double dotX = centre + kRingRadius * std::cos(angle);
        const double dotY = centre + kRingRadius * std::sin(angle);
        const int behind = (frame - dot + kDots) % kDots;
        const auto alpha = static_cast<uint8_t>(255 - behind * 28);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (std::hypot(x + 0.5 - dotX, y + 0.5 - dotY) > kDotRadius)
                    continue;
                uint8_t* pixel = &rgba[(static_cast<size_t>(y) * side + x) * 4];
                pixel[0] = pixel[1] = pixel[2] = 255;
                pixel[3] = alpha;
            }
        }
    }
    return rgba;
}

} // namespace

bool SampleSignResources::Write(const std::string& applicationBundle, std::string* error)
{
    const SdkBundleFixture bundle(applicationBundle, SdkBundleFixture::kSignResources);
    auto fail = [&](const std::string& file) {
        *error = "writing " + bundle.Path() + "/" + file + " failed";
        return false;
    };
    SdkBundleFixture::Texts texts;
    for (const std::string& key : SdkBundleFixture::SignResourceKeys()) {
        auto text = SignTexts().find(key);
        if (text == SignTexts().end())
            return fail("Localizable.plist (no text for " + key + ")");
        texts.emplace_back(key, text->second);
    }
    if (!bundle.WriteStrings(texts))
        return fail("Localizable.plist");
    for (int frame = 0; frame < SdkBundleFixture::kSpinnerFrames; ++frame) {
        const std::string path = SdkBundleFixture::SpinnerFramePath(frame);
        if (!bundle.WritePicture(path, kFrameSide, kFrameSide, SpinnerFrame(frame)))
            return fail(path);
    }
    return true;
}

} // namespace testsupport
