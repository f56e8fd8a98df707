#include "tools/local_world/store/WorldContent.h"

#include "engine/ios/VtZipArchive.h"
#include "tests/support/app/TemporaryFolder.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/sprites/LanguageSheets.h"
#include "tests/tools/local_world/LocalWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using localworld::WorldContent;
using localworldtest::ReadAll;
using testsupport::TestRoots;

// What the served archive of that name unpacks into `folder`, as the game unpacks a language archive.
bool Unpack(const WorldContent& content, const std::string& name, const std::string& scratch, const std::string& folder)
{
    const std::string* archive = content.Archive(name);
    if (!archive)
        return false;
    const std::string path = scratch + "/download-" + name;
    TestRoots::WriteFile(path, *archive);
    std::filesystem::create_directories(folder);
    VtZipArchive zip;
    if (!zip.UnzipOpenFile(path.c_str()))
        return false;
    const bool unpacked = zip.UnzipFileTo(folder.c_str(), true);
    zip.UnzipCloseFile();
    return unpacked;
}

std::string PatchInformation(const WorldContent& content)
{
    testsupport::XmlReply reply;
    content.AddPatchInformation("http://127.0.0.1:1", &reply);
    return reply.Document();
}

// A bundle's French sheet goes with the first French archive only, under "attach/", so that unpacked into
// the save folder's "fr/" it stands where the engine looks for a French sheet first; the language version
// follows the sheets, so a client with older sheets downloads again.
TEST(WorldContent, TheFirstLanguageArchiveCarriesTheBundlesSheetsOfItsLanguage)
{
    testsupport::TemporaryFolder roots;
    const std::string bundle = roots.Path() + "/bundle";
    const std::string sheets = testsupport::LanguageSheets::Folder(bundle, "fr");
    std::filesystem::create_directories(sheets);
    const std::string picture = "not a real picture, only its bytes";
    TestRoots::WriteFile(sheets + "/ui1.png", picture);

    WorldContent plain, withSheets;
    std::string error;
    ASSERT_TRUE(plain.Build(roots.Path() + "/plain", "", &error)) << error;
    ASSERT_TRUE(withSheets.Build(roots.Path() + "/sheets", bundle, &error)) << error;

    const std::string save = roots.Path() + "/save";
    ASSERT_TRUE(Unpack(withSheets, "attach_1_fr.zip", roots.Path(), save + "/fr"));
    EXPECT_EQ(picture, ReadAll(save + "/fr/attach/ui1.png"));
    const struct {
        const char* archive;
        const char* language;
    } without[] = {{"attach_2_fr.zip", "fr"}, {"attach_1_de.zip", "de"}, {"attach_1_it.zip", "it"}};
    for (const auto& other : without) {
        const std::string folder = roots.Path() + "/" + other.archive;
        ASSERT_TRUE(Unpack(withSheets, other.archive, roots.Path(), folder)) << other.archive;
        EXPECT_FALSE(std::filesystem::exists(folder + "/attach")) << other.archive;
        EXPECT_TRUE(std::filesystem::exists(folder + "/string_" + other.language + ".xml")) << other.archive;
    }
    ASSERT_TRUE(Unpack(plain, "attach_1_fr.zip", roots.Path(), roots.Path() + "/plain-fr"));
    EXPECT_FALSE(std::filesystem::exists(roots.Path() + "/plain-fr/attach"));
    EXPECT_NE(PatchInformation(plain), PatchInformation(withSheets));
}

} // namespace
