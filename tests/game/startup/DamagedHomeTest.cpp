// A home as a guest's first launch leaves it, with one file damaged, starts again: the
// damage costs one log line and that file only. The guest signs in to the same account on
// the game server, the language the home holds stays although the device now asks for
// another, and every transaction the store's file can still tell is delivered again.

#include "game/foundation/player/UserDataManager.h"
#include "port/app/MainThreadQueue.h"
#include "port/clients/StoreClient.h"
#include "port/clients/StoreTransactionFile.h"
#include "port/core/Settings.h"
#include "tests/support/app/ProcessState.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/StartupDriver.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/net/FakeRequestRecord.h"
#include "tests/support/net/GameServerFake.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/StartupServers.h"
#include "tests/support/tables/MinimumGameData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::GameServerFake;
using testsupport::StartupDriver;
using testsupport::StartupServers;
using testsupport::TestRoots;

constexpr int kDamagedHomeFrames = 1500;
constexpr const char* kSaveFolder = "/Library/Caches/glimmerfolk/";
constexpr const char* kDeviceLanguageVariable = "GLIMMERFOLK_LANGUAGE";

struct Damage {
    const char* name;
    const char* testName;
    // Below the home folder.
    std::string file;
    std::function<std::string(const std::string&)> spoil;
    // In the one line the damage is logged with.
    const char* line;
    // The store's unfinished transactions still read, of the two the home holds.
    size_t readableTransactions;
};

void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.name;
}

// The game server keeps each account under the id it was first sent, as the local world
// does, and names it so in the log-in's answer.
void KeepAccountsByTheirId(StartupServers& servers)
{
    servers.Server().AnswerAlways("login_kakao", [](const testsupport::FakeRequestRecord& request) {
        GameServerFake::PlayerState account;
        const auto id = request.params.find("szEmail");
        account.email = id == request.params.end() ? "" : id->second;
        return GameServerFake::LoginKakaoReply(account, true);
    });
}

// The account the game server's log-in asked for.
std::string AccountOfLogin(const StartupServers& servers)
{
    for (const testsupport::FakeRequestRecord& request : servers.Server().Requests()) {
        const auto id = request.params.find("szEmail");
        if (request.script == "login_kakao" && id != request.params.end())
            return id->second;
    }
    return "";
}

std::vector<std::string> Identifiers(const std::vector<port::StoreClient::Transaction>& transactions)
{
    std::vector<std::string> identifiers;
    for (const port::StoreClient::Transaction& transaction : transactions)
        identifiers.push_back(transaction.identifier);
    return identifiers;
}

class StoreWatcher : public port::StoreClient::Observer {
  public:
    void UpdatedTransactions(const std::vector<port::StoreClient::Transaction>& transactions) override
    {
        for (const std::string& identifier : Identifiers(transactions))
            delivered.push_back(identifier);
        updated = true;
    }

    std::vector<std::string> delivered;
    bool updated = false;
};

// The device's language for the restart, another than the home holds.
class DeviceLanguage {
  public:
    explicit DeviceLanguage(const char* code) { ::setenv(kDeviceLanguageVariable, code, 1); }
    ~DeviceLanguage() { ::unsetenv(kDeviceLanguageVariable); }
    DeviceLanguage(const DeviceLanguage&) = delete;
    DeviceLanguage& operator=(const DeviceLanguage&) = delete;
};

class DamagedHome : public ::testing::TestWithParam<Damage> {
  protected:
    // A first launch signed in as a guest, then two payments the store approved and nobody
    // finished and a settings.json; the home is copied to `used`.
    void UseHome()
    {
        StartupDriver driver;
        StartupServers servers{driver.Roots().Base() + "/content", testsupport::MinimumGameData()};
        ASSERT_EQ("", servers.Error());
        KeepAccountsByTheirId(servers);
        ASSERT_TRUE(driver.FirstLaunchAsGuest(kDamagedHomeFrames));
        account = AccountOfLogin(servers);
        ASSERT_FALSE(account.empty());
        language = UserDataManager::GetInstance()->GetOptions()->languageIndex;

        port::Settings::Set("store_mode", "sandbox");
        port::StoreClient::AddPayment("pack_1");
        port::StoreClient::AddPayment("pack_2");
        ASSERT_TRUE(
            testsupport::ReplyPump::Until([] { return port::StoreClient::UnfinishedInFile().size() == 2; }, [] {}));
        transactions = Identifiers(port::StoreClient::UnfinishedInFile());
        TestRoots::WriteFile(driver.Roots().Home() + "/settings.json", "{\"store_mode\": \"sandbox\"}\n");
        std::filesystem::copy(driver.Roots().Home(), used.Home(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }

    void Spoil(const Damage& damage) const
    {
        std::string bytes;
        ASSERT_TRUE(TestRoots::ReadFile(used.Home() + damage.file, &bytes)) << damage.file;
        TestRoots::WriteFile(used.Home() + damage.file, damage.spoil(bytes));
    }

    // What the store hands a new observer.
    static std::vector<std::string> DeliveredByTheStore()
    {
        port::Settings::Set("store_mode", "sandbox");
        StoreWatcher watcher;
        port::StoreClient::AddObserver(&watcher);
        EXPECT_TRUE(testsupport::ReplyPump::Until([&] { return watcher.updated; }, [] {}));
        port::StoreClient::RemoveObserver(&watcher);
        return watcher.delivered;
    }

    TestRoots used;
    std::string account;
    int language = -1;
    std::vector<std::string> transactions;
};

TEST_P(DamagedHome, CostsOneLineAndKeepsTheAccountTheLanguageAndTheReadableTransactions)
{
    const Damage& damage = GetParam();
    ASSERT_NO_FATAL_FAILURE(UseHome());
    ASSERT_NO_FATAL_FAILURE(Spoil(damage));

    testsupport::ProcessState::Reset();
    const DeviceLanguage french("fr");
    StartupDriver again(used);
    StartupServers servers{used.Base() + "/content", testsupport::MinimumGameData()};
    ASSERT_EQ("", servers.Error());
    KeepAccountsByTheirId(servers);
    ASSERT_TRUE(again.LaunchAgainAsGuest(kDamagedHomeFrames));

    EXPECT_EQ(account, AccountOfLogin(servers)) << "the same guest account";
    EXPECT_EQ(language, UserDataManager::GetInstance()->GetOptions()->languageIndex);
    const std::vector<std::string> readable(transactions.begin(),
                                            transactions.begin() + static_cast<long>(damage.readableTransactions));
    EXPECT_EQ(readable, DeliveredByTheStore());
    EXPECT_EQ(1u, again.Log().Count(damage.line)) << damage.line;
}

std::string Cut(const std::string& bytes, size_t size)
{
    return bytes.substr(0, size);
}

const Damage kDamages[] = {
    {"a deck file that is no XML", "DeckFileNoXml", std::string(kSaveFolder) + "rx_private.xml",
     [](const std::string&) { return std::string("\x00\x01\xfe", 3); }, "rx_private.xml unreadable", 2},
    {"a deck file cut before its root's end", "DeckFileCut", std::string(kSaveFolder) + "rx_private.xml",
     [](const std::string& xml) { return Cut(xml, xml.rfind("</GAMEDATA>")); }, "rx_private.xml unreadable", 2},
    {"a player save cut short", "PlayerSaveCut", std::string(kSaveFolder) + "rx_private_data.dat",
     [](const std::string& data) { return Cut(data, 400); }, "rx_private_data.dat unusable", 2},
    {"a store file cut inside its last transaction", "StoreFileCut",
     std::string("/") + port::StoreTransactionFile::kFileName,
     [](const std::string& text) { return Cut(text, text.rfind("\"productIdentifier\"")); },
     "[store_transactions.json] is damaged", 1},
    {"a settings.json cut short", "SettingsCut", "/settings.json", [](const std::string& text) { return Cut(text, 8); },
     "settings.json] does not parse", 2},
    {"a preferences file nested 200,000 levels deep", "PreferencesNested", "/Library/Preferences/glimmerfolk.plist",
     [](const std::string&) { return testsupport::RegressionInputs::Bytes("plist-xml-nested-200k.plist.gz"); },
     "UserDefaults : the preferences file does not parse; kept as glimmerfolk.plist.damaged", 2},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedHome, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return info.param.testName; });

} // namespace
