#include "game/foundation/player/UserDataManager.h"
#include "port/core/Settings.h"
#include "port/graphics/PngReader.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/net/StartupServers.h"
#include "tests/support/sdk/PublisherServiceScope.h"
#include "tests/support/sprites/PopupSheet.h"
#include "tests/support/sprites/UiSpriteFixtures.h"
#include "tests/support/tables/MinimumGameData.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

using testsupport::PopupSheet;

int RunCommand(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()); }

template <typename Colour> int CountPixels(const port::DecodedImage& picture, Colour colour)
{
    int count = 0;
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        const bool same = std::abs(picture.rgba[i] - colour.r) <= 2 && std::abs(picture.rgba[i + 1] - colour.g) <= 2 &&
                          std::abs(picture.rgba[i + 2] - colour.b) <= 2;
        count += same ? 1 : 0;
    }
    return count;
}

// With nothing listening at the content server's address (and no publisher service, so
// the network-failure alert comes first) the program still runs its frames and ends on a
// message box with its OK button.
TEST(StartupProgram, AnUnreachableContentServerEndsOnTheConnectionErrorBox)
{
    testsupport::TestRoots roots;
    const std::string bundle = roots.Base() + "/sample";
    const std::string shot = roots.Base() + "/last-frame.png";
    ASSERT_EQ(0, RunCommand(std::string("'") + GEN_SAMPLE_BUNDLE_PATH + "' '" + bundle + "'"));
    const std::string program = std::string("GLIMMERFOLK_CONTENT_SERVER_URL=http://127.0.0.1:9 '") + PROGRAM_PATH +
                                "' --offscreen --frames 600 --bundle '" + bundle + "' --home '" + roots.Home() +
                                "' --screenshot '" + shot + "'";
    ASSERT_EQ(0, RunCommand(program));

    std::string bytes;
    ASSERT_TRUE(testsupport::TestRoots::ReadFile(shot, &bytes));
    port::DecodedImage picture;
    ASSERT_TRUE(port::PngReader::Decode(bytes.data(), bytes.size(), &picture));
    const int pixels = picture.width * picture.height;
    EXPECT_GT(CountPixels(picture, PopupSheet::kFrameColour), pixels / 8) << "the box's frame";
    EXPECT_GT(CountPixels(picture, PopupSheet::kMessageButtonColour), pixels / 200) << "its OK button";
}

// The program with the publisher's services and the content and game servers on the
// loopback fakes, on a home whose language is chosen and whose game tables are in place:
// the platform reports ready, start-up reads the server list and the patch information and
// ends on the start screen with both log-in buttons drawn.
TEST(StartupProgram, WithThePublisherServicesTheStartScreenShowsItsLogInButtons)
{
    testsupport::TestRoots roots;
    const std::string shot = roots.Base() + "/last-frame.png";
    ASSERT_EQ(0, RunCommand(std::string("'") + GEN_SAMPLE_BUNDLE_PATH + "' '" + roots.Bundle() + "'"));
    // Writes the bundle's configuration list, pointing the SDK at the fake.
    testsupport::PublisherServiceScope publisher;
    const testsupport::MinimumGameData tables;
    testsupport::StartupServers servers(roots.Base() + "/servers", tables);
    ASSERT_EQ("", servers.Error());
    servers.ListArchives({});
    UserDataManager::Initialize();
    UserDataManager* data = UserDataManager::GetInstance();
    data->SetLanguageChosen(true);
    ASSERT_TRUE(data->SaveSoftData());
    std::string error;
    ASSERT_TRUE(tables.WriteInto(data->GetSaveFolderPath(), &error)) << error;

    std::string environment;
    for (const char* name : {"content_server_url", "http_connect_to", "http_ca_file"}) {
        std::string variable = std::string("GLIMMERFOLK_") + name;
        for (char& c : variable)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        environment += variable + "='" + port::Settings::GetString(name, "") + "' ";
    }
    const std::string program = environment + "'" + PROGRAM_PATH + "' --offscreen --frames 1200 --bundle '" +
                                roots.Bundle() + "' --home '" + roots.Home() + "' --screenshot '" + shot + "'";
    ASSERT_EQ(0, RunCommand(program));

    std::string bytes;
    ASSERT_TRUE(testsupport::TestRoots::ReadFile(shot, &bytes));
    port::DecodedImage picture;
    ASSERT_TRUE(port::PngReader::Decode(bytes.data(), bytes.size(), &picture));
    using testsupport::UiSpriteFixtures;
    for (int button : {16, 17}) {
        SCOPED_TRACE(button);
        const int area = UiSpriteFixtures::StartWidth(button) * UiSpriteFixtures::StartHeight(button);
        EXPECT_GT(CountPixels(picture, UiSpriteFixtures::StartColor(button)), area / 2);
    }
    EXPECT_LT(CountPixels(picture, PopupSheet::kFrameColour), picture.width * picture.height / 100)
        << "no message box";
}

} // namespace
