#include "port/plist/ResourceBundle.h"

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
    testsupport::TestRoots::WriteFile(m_roots.Bundle() + "/Bare.bundle/images/x.png", "png");
    EXPECT_EQ(nullptr, port::ResourceBundle::Named("Missing"));
    EXPECT_EQ(nullptr, port::ResourceBundle::Named("../Bare"));
    EXPECT_EQ(nullptr, port::ResourceBundle::Named(""));
    std::shared_ptr<port::ResourceBundle> bare = port::ResourceBundle::Named("Bare");
    ASSERT_TRUE(bare);
    EXPECT_EQ("", bare->Text("anything"));
}

} // namespace
