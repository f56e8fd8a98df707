/*
 * Puts text tables and pictures into a resource bundle directory below an application bundle. The
 * text calls end in WriteTable, which gathers key and text pairs in a JSON object and has
 * PlistXmlWriter produce the contents; the picture calls end in WritePicture, which has RGBA bytes
 * written as PNG. Both create missing directories first, so no set-up call is needed and files can
 * be written in any order. An object keeps just the bundle's path.
 */
#include "tests/support/sdk/SdkBundleFixture.h"

#include "port/graphics/PngWriter.h"
#include "tests/support/sdk/PlistXmlWriter.h"

#include <json/value.h>

#include <filesystem>
#include <fstream>

namespace testsupport {
namespace {

// create_directories also returns false when the directory is already there, so the error code
// decides and not the return value.
bool CreateParent(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return !error;
}

} // namespace

SdkBundleFixture::SdkBundleFixture(std::string applicationBundle, std::string bundleName)
    : m_path(std::move(applicationBundle) + "/" + std::move(bundleName))
{
}

bool SdkBundleFixture::WriteStrings(const Texts& texts) const
{
    return WriteTable("Localizable.plist", texts);
}

// The English table is the base one at the bundle's root, and no en.lproj is made. The others go
// into a directory of their own, as in fr.lproj/Localizable.plist.
bool SdkBundleFixture::WriteLocalizedStrings(const LocalizedTexts& texts) const
{
    if (!WriteStrings(InLanguage(texts, "en")))
        return false;
    for (const char* language : {"fr", "de", "it"})
        if (!WriteTable(std::string(language) + ".lproj/Localizable.plist", InLanguage(texts, language)))
            return false;
    return true;
}

// Picks one column of the rows as key and text pairs, in row order. Any language other than fr, de
// or it yields English, which is how the request for en is served.
SdkBundleFixture::Texts SdkBundleFixture::InLanguage(const LocalizedTexts& texts, const std::string& language)
{
    Texts column;
    for (const LocalizedText& text : texts) {
        const char* words = language == "fr"   ? text.french
                            : language == "de" ? text.german
                            : language == "it" ? text.italian
                                               : text.english;
        column.emplace_back(text.key, words);
    }
    return column;
}

bool SdkBundleFixture::WriteTable(const std::string& relativePath, const Texts& texts) const
{
    // Made an object from the start so that an empty list still gives a dictionary; a default
    // Json::Value is null, for which PlistXmlWriter writes no element. A key given twice keeps its
    // last text.
    Json::Value table(Json::objectValue);
    for (const auto& text : texts)
        table[text.first] = text.second;
    const std::string path = m_path + "/" + relativePath;
    if (!CreateParent(path))
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << PlistXmlWriter::Document(table);
    // Closing before the test flushes the buffer, so a write that fails only then, as on a full
    // disk, also returns false. A failed open ends up here too, since the stream stays in its
    // failed state.
    out.close();
    return static_cast<bool>(out);
}

// Paints an opaque picture of one mid grey, for cases where only the size matters. Neither side
// may be negative, as both are cast to size_t for the buffer size.
bool SdkBundleFixture::WriteImage(const std::string& relativePath, int width, int height) const
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 160;
        rgba[i + 3] = 255;
    }
    return WritePicture(relativePath, width, height, rgba);
}

bool SdkBundleFixture::WritePicture(const std::string& relativePath, int width, int height,
                                    const std::vector<uint8_t>& rgba) const
{
    const std::string path = m_path + "/" + relativePath;
    // The && leaves the picture unwritten when its directory cannot be made. rgba is expected to
    // hold width * height * 4 bytes, as WriteImage builds it.
    return CreateParent(path) && port::PngWriter::Write(path, width, height, rgba, port::PngWriter::Effort::Fast);
}

// SampleSignResources::Write fails unless its table has a text for each key here, so a key added
// to this list needs a row there as well.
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

// The index is not padded: 0 gives images/ImageActivityIndicator0.png.
std::string SdkBundleFixture::SpinnerFramePath(int index)
{
    return "images/ImageActivityIndicator" + std::to_string(index) + ".png";
}

// A plain form of the sign bundle: the base table alone, without language directories, and spinner
// frames that are identical grey squares of frameSide pixels.
bool SdkBundleFixture::WriteSignResources(const std::string& applicationBundle, int frameSide)
{
    const SdkBundleFixture bundle(applicationBundle, kSignResources);
    Texts texts;
    // Each key serves as its own text, so a test that finds CVStringRetry on screen knows which
    // key was looked up.
    for (const std::string& key : SignResourceKeys())
        texts.emplace_back(key, key);
    if (!bundle.WriteStrings(texts))
        return false;
    for (int frame = 0; frame < kSpinnerFrames; ++frame)
        if (!bundle.WriteImage(SpinnerFramePath(frame), frameSide, frameSide))
            return false;
    return true;
}

} // namespace testsupport
