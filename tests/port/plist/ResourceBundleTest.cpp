/*
 * Checks how a named bundle folder is found under the bundle root and how its string table answers
 * lookups. The tests write tables as property lists into the temporary tree behind m_roots, ask
 * Named for the bundle and compare what Text returns. Files, and in the last test the language
 * setting, are in place before Named is called.
 */
#include "port/plist/ResourceBundle.h"

#include "port/core/Settings.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/sdk/PlistXmlWriter.h"

#include <gtest/gtest.h>

namespace {

class ResourceBundle : public testsupport::TempHomeTest {};

TEST_F(ResourceBundle, TextsComeFromTheStringTableWithAnEmptyDefault)
{
    Json::Value strings(Json::objectValue);
    strings["CVStringOK"] = "OK";
    testsupport::TestRoots::WriteFile(m_roots.Bundle() + "/CVSignResources.bundle/Localizable.plist",
                                      testsupport::PlistXmlWriter::Document(strings));
    std::shared_ptr<port::ResourceBundle> bundle = port::ResourceBundle::Named("CVSignResources");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(m_roots.Bundle() + "/CVSignResources.bundle", bundle->Path());
    EXPECT_EQ("OK", bundle->Text("CVStringOK"));
    EXPECT_EQ("", bundle->Text("CVStringMissing"));
}

TEST_F(ResourceBundle, AMissingBundleIsNullAndABundleWithoutATableHasNoTexts)
{
    // Writing the image creates the Bare.bundle folder without a Localizable.plist, so the bundle
    // is found and only its texts are empty.
    testsupport::TestRoots::WriteFile(m_roots.Bundle() + "/Bare.bundle/images/x.png", "png");
    EXPECT_EQ(nullptr, port::ResourceBundle::Named("Missing"));
    EXPECT_EQ(nullptr, port::ResourceBundle::Named("../Bare"));
    EXPECT_EQ(nullptr, port::ResourceBundle::Named(""));
    std::shared_ptr<port::ResourceBundle> bare = port::ResourceBundle::Named("Bare");
    ASSERT_TRUE(bare);
    EXPECT_EQ("", bare->Text("anything"));
}

// A French device reads the French table first and the base one for what it lacks; a device
// language the bundle has no table for, or whose code is no folder name, reads the base one.
TEST_F(ResourceBundle, TheDeviceLanguagesTableComesFirstAndTheBaseOneFillsIn)
{
    Json::Value base(Json::objectValue);
    base["CVPopupClose"] = "Close";
    base["CVPopupNoticeTitle"] = "Notices";
    Json::Value french(Json::objectValue);
    french["CVPopupClose"] = "Fermer";
    Json::Value escaped(Json::objectValue);
    escaped["CVPopupClose"] = "Outside";
    const std::string bundlePath = m_roots.Bundle() + "/CVPopupResources.bundle";
    testsupport::TestRoots::WriteFile(bundlePath + "/Localizable.plist", testsupport::PlistXmlWriter::Document(base));
    testsupport::TestRoots::WriteFile(bundlePath + "/fr.lproj/Localizable.plist",
                                      testsupport::PlistXmlWriter::Document(french));
    // This table sits beside the bundle folder. The language "../x" joined to the bundle path as a
    // folder name would lead exactly here, and "Outside" would then come back instead of "Close".
    testsupport::TestRoots::WriteFile(m_roots.Bundle() + "/x.lproj/Localizable.plist",
                                      testsupport::PlistXmlWriter::Document(escaped));
    const struct {
        const char* language;
        const char* close;
        const char* title;
    } cases[] = {
        {"fr", "Fermer", "Notices"},
        {"de", "Close", "Notices"},
        {"../x", "Close", "Notices"},
    };
    for (const auto& c : cases) {
        // The setting changes before Named is called again, so no row relies on a bundle fetched
        // under the previous language. The title is "Notices" in all rows because the French table
        // has no such key.
        port::Settings::Set("language", c.language);
        std::shared_ptr<port::ResourceBundle> bundle = port::ResourceBundle::Named("CVPopupResources");
        ASSERT_TRUE(bundle) << c.language;
        EXPECT_EQ(c.close, bundle->Text("CVPopupClose")) << c.language;
        EXPECT_EQ(c.title, bundle->Text("CVPopupNoticeTitle")) << c.language;
        EXPECT_EQ("", bundle->Text("CVPopupMissing")) << c.language;
    }
}

} // namespace
