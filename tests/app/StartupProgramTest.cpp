#include "game/foundation/player/UserDataManager.h"
#include "port/core/Settings.h"
#include "port/graphics/PngReader.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/SampleBundle.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/net/StartupServers.h"
#include "tests/support/sdk/PublisherServiceScope.h"
#include "tests/support/sdk/SdkFixtures.h"
#include "tests/support/sprites/PopupSheet.h"
#include "tests/support/sprites/UiSpriteFixtures.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tools/local_world/server/LocalWorldServer.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace {

using testsupport::PopupSheet;

int RunCommand(const std::string& command)
{
    return std::system((command + " > /dev/null 2>&1").c_str());
}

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

port::DecodedImage ReadShot(const std::string& path)
{
    std::string bytes;
    port::DecodedImage picture;
    EXPECT_TRUE(testsupport::TestRoots::ReadFile(path, &bytes));
    EXPECT_TRUE(port::PngReader::Decode(bytes.data(), bytes.size(), &picture));
    return picture;
}

// The start screen: both log-in buttons drawn, no message box over them.
void ExpectLogInButtons(const port::DecodedImage& picture)
{
    using testsupport::UiSpriteFixtures;
    for (int button : {16, 17}) {
        SCOPED_TRACE(button);
        const int area = UiSpriteFixtures::StartWidth(button) * UiSpriteFixtures::StartHeight(button);
        EXPECT_GT(CountPixels(picture, UiSpriteFixtures::StartColor(button)), area / 2);
    }
    EXPECT_LT(CountPixels(picture, PopupSheet::kFrameColour), picture.width * picture.height / 100) << "no message box";
}

// The environment variable that overrides a setting.
std::string EnvironmentName(const char* setting)
{
    std::string variable = std::string("GLIMMERFOLK_") + setting;
    for (char& c : variable)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return variable;
}

// A home whose language is chosen, so start-up goes on to the table archives.
void ChooseLanguage()
{
    UserDataManager::Initialize();
    UserDataManager* data = UserDataManager::GetInstance();
    data->SetLanguageChosen(true);
    ASSERT_TRUE(data->SaveSoftData());
}

// With nothing listening at the content server's address (and no publisher service, so
// the network-failure alert comes first) the program still runs its frames and ends on a
// message box with its OK button.
TEST(StartupProgram, AnUnreachableContentServerEndsOnTheConnectionErrorBox)
{
    testsupport::TestRoots roots;
    const std::string bundle = roots.Base() + "/sample";
    const std::string shot = roots.Base() + "/last-frame.png";
    ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, bundle));
    const std::string program = std::string("GLIMMERFOLK_CONTENT_SERVER_URL=http://127.0.0.1:9 '") + PROGRAM_PATH +
                                "' --offscreen --frames 600 --bundle '" + bundle + "' --home '" + roots.Home() +
                                "' --screenshot '" + shot + "'";
    ASSERT_EQ(0, RunCommand(program));

    const port::DecodedImage picture = ReadShot(shot);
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
    ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, roots.Bundle()));
    // Writes the bundle's configuration list, pointing the SDK at the fake.
    testsupport::PublisherServiceScope publisher;
    const testsupport::MinimumGameData tables;
    testsupport::StartupServers servers(roots.Base() + "/servers", tables);
    ASSERT_EQ("", servers.Error());
    servers.ListArchives({});
    ChooseLanguage();
    std::string error;
    ASSERT_TRUE(tables.WriteInto(UserDataManager::GetInstance()->GetSaveFolderPath(), &error)) << error;

    std::string environment;
    for (const char* name : {"content_server_url", "http_connect_to", "http_ca_file"})
        environment += EnvironmentName(name) + "='" + port::Settings::GetString(name, "") + "' ";
    const std::string program = environment + "'" + PROGRAM_PATH + "' --offscreen --frames 1200 --bundle '" +
                                roots.Bundle() + "' --home '" + roots.Home() + "' --screenshot '" + shot + "'";
    ASSERT_EQ(0, RunCommand(program));

    ExpectLogInButtons(ReadShot(shot));
}

// A configuration service whose reply carries a result code no 64-bit integer holds: the
// program logs it once and ends on the SDK's failure alert, as for any refusal.
TEST(StartupProgram, AResultCodeOutOfRangeEndsOnThePlatformFailureAlert)
{
    testsupport::TestRoots roots;
    const std::string shot = roots.Base() + "/last-frame.png";
    const std::string output = roots.Base() + "/output.txt";
    ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, roots.Bundle()));
    testsupport::PublisherServiceScope publisher;
    publisher.Publisher().QueueConfigurationReply(
        testsupport::SdkFixtures::kChannel, testsupport::RegressionInputs::Bytes("remote-config-rescode-1e30.json"));
    ChooseLanguage();

    std::string environment = "GLIMMERFOLK_CONTENT_SERVER_URL=http://127.0.0.1:9 ";
    for (const char* name : {"http_connect_to", "http_ca_file"})
        environment += EnvironmentName(name) + "='" + port::Settings::GetString(name, "") + "' ";
    const std::string program = environment + "'" + PROGRAM_PATH + "' --offscreen --frames 600 --bundle '" +
                                roots.Bundle() + "' --home '" + roots.Home() + "' --screenshot '" + shot + "'";
    ASSERT_EQ(0, std::system((program + " > '" + output + "' 2>&1").c_str()));

    std::string log;
    ASSERT_TRUE(testsupport::TestRoots::ReadFile(output, &log));
    EXPECT_NE(std::string::npos, log.find("JsonNumber : [resCode] is out of range")) << log;
    const port::DecodedImage picture = ReadShot(shot);
    const int pixels = picture.width * picture.height;
    EXPECT_GT(CountPixels(picture, PopupSheet::kFrameColour), pixels / 8) << "the alert's frame";
    EXPECT_GT(CountPixels(picture, PopupSheet::kMessageButtonColour), pixels / 200) << "its OK button";
}

// The program against the local world alone, as a user runs it: the sample bundle names the
// world's configuration service, the world's certificate is the one extra trust. The
// platform reports ready, start-up downloads the four table archives into the save folder
// and ends on the start screen.
TEST(StartupProgram, WithTheLocalWorldTheStartScreenShowsItsLogInButtons)
{
    testsupport::TestRoots roots;
    std::vector<std::string> log;
    std::mutex logMutex;
    localworld::LocalWorldDef def;
    def.port = 0;
    def.tlsPort = 0;
    def.dataFolder = roots.Home() + "/local_world";
    def.log = [&log, &logMutex](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex);
        log.push_back(line);
    };
    localworld::LocalWorldServer world(def);
    ASSERT_TRUE(world.Start()) << world.Error();
    ASSERT_TRUE(
        testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, roots.Bundle(), world.Publisher().ConfigurationUrl()));
    ChooseLanguage();

    const std::string shot = roots.Base() + "/last-frame.png";
    const std::string program = "GLIMMERFOLK_CONTENT_SERVER_URL='" + world.BaseUrl() + "' GLIMMERFOLK_HTTP_CA_FILE='" +
                                world.Publisher().CertificatePath() + "' '" + std::string(PROGRAM_PATH) +
                                "' --offscreen --frames 1500 --bundle '" + roots.Bundle() + "' --home '" +
                                roots.Home() + "' --screenshot '" + shot + "'";
    ASSERT_EQ(0, RunCommand(program));

    ExpectLogInButtons(ReadShot(shot));
    std::lock_guard<std::mutex> lock(logMutex);
    for (const char* line :
         {"GET /qzat/ios/v106/connection.txt 200", "POST /div2 200", "POST /publisher/log/game 200",
          "POST /gs/patch_information_real.php 200", "GET /patch/table_1.zip 200", "GET /patch/table_4.zip 200"})
        EXPECT_NE(log.end(), std::find(log.begin(), log.end(), line)) << line;
    const std::string tables = std::string(UserDataManager::GetInstance()->GetSaveFolderPath()) + "/bin/";
    for (const char* table : {"characterproperties.bin", "maplist.bin", "achievement.bin"})
        EXPECT_TRUE(std::filesystem::exists(tables + table)) << table;
}

} // namespace
