#include "engine/ios/VtZipArchive.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/GameTableLoader.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/text/GameTextLoader.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/net/BillingWorld.h"
#include "tests/support/net/PatchArchives.h"
#include "tests/support/tables/SampleGameData.h"
#include "tests/support/tables/SampleTexts.h"
#include "tests/tools/local_world/LocalWorld.h"
#include "tools/local_world/publisher/BillingService.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/SampleAccounts.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <httplib.h>
#include <tinyxml.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using localworld::LocalWorldDef;
using localworld::LocalWorldServer;
using localworld::SampleAccounts;
using localworld::ScriptRefusal;
using localworldtest::Envelope;
using localworldtest::kKey;
using localworldtest::LocalWorld;
using localworldtest::Mode;
using localworldtest::ParseJson;
using localworldtest::QueryInt;
using localworldtest::ReadAll;
using localworldtest::RequestBody;
using localworldtest::RunSql;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;
using testsupport::TestRoots;

// The values of a save-data upload ("&name=value..."), after the account's, of a player
// holding army units 0 and 1, skill 0 and nothing pending, with `changes` replacing or
// adding values.
std::string SaveFields(const std::map<std::string, std::string>& changes)
{
    std::vector<std::pair<std::string, std::string>> fields = {{"nBlue", "1000"},
                                                               {"nLeaf", "100"},
                                                               {"nSoul", "10"},
                                                               {"nSoulBonus", "0"},
                                                               {"nMaxSoul", "10"},
                                                               {"nHeroLv", "1"},
                                                               {"nExp", "0"},
                                                               {"byDeckCount", "3"},
                                                               {"bySlotCount", "20"},
                                                               {"byLvBase", "0"},
                                                               {"byLvManaMax", "0"},
                                                               {"byLvManaSpeed", "0"},
                                                               {"byLvCooltimeUnit", "0"},
                                                               {"byLvLucky", "0"},
                                                               {"byLvExp", "0"},
                                                               {"byPetType", "0"},
                                                               {"nMinigame", "0"},
                                                               {"nBossPetBit", "0"},
                                                               {"ArmyCount", "2"},
                                                               {"ArmyIndex", "0.1"},
                                                               {"Lv", "1.1"},
                                                               {"AwakeLv", "0.0"},
                                                               {"skillcount", "1"},
                                                               {"SkillIndex", "0"},
                                                               {"IsSkillCount", "5"},
                                                               {"PetCount", "0"},
                                                               {"PetType", ""},
                                                               {"PetLevel", ""},
                                                               {"PetExp", ""},
                                                               {"ItemCount", "0"},
                                                               {"ItemDBSeq", ""},
                                                               {"ItemType", ""},
                                                               {"ItemIndex", ""},
                                                               {"ItemGrade", ""},
                                                               {"UpgradeCount", ""},
                                                               {"UpgradeValue", ""},
                                                               {"Opt_1", ""},
                                                               {"Opt_2", ""},
                                                               {"Opt_Value_1", ""},
                                                               {"Opt_Value_2", ""},
                                                               {"ResultCount", "0"},
                                                               {"language", "0"}};
    std::map<std::string, std::string> added = changes;
    std::string query;
    for (const auto& field : fields) {
        auto changed = added.find(field.first);
        query += "&" + field.first + "=" + (changed != added.end() ? changed->second : field.second);
        if (changed != added.end())
            added.erase(changed);
    }
    for (const auto& field : added)
        query += "&" + field.first + "=" + field.second;
    return query;
}

std::string SaveQuery(int seq, const std::string& email, const std::map<std::string, std::string>& changes)
{
    return "?seq=" + std::to_string(seq) + "&email=" + email + SaveFields(changes);
}

std::string ResultQuery(int seq, int clear, int stage, int playTime)
{
    return "?seq=" + std::to_string(seq) + "&email=" + SignedInWorld::kEmail + "&byClear=" + std::to_string(clear) +
           "&byWorldIndex=0&byStageIndex=" + std::to_string(stage) +
           "&nGetExp=40&nGetBlue=7&nPlayTime=" + std::to_string(playTime) +
           "&byPetType=0&nPetGetExp=0&nInfinityScore=0&language=0";
}

TEST_F(LocalWorld, ContentNamesTheWorldAndThePatchInformationListsItsArchives)
{
    httplib::Result list = Get("/qzat/ios/v106/connection.txt");
    ASSERT_TRUE(list);
    TiXmlDocument document;
    document.Parse(list->body.c_str());
    const TiXmlElement* server = document.FirstChildElement("server");
    EXPECT_EQ(1, XmlGetChildInt(server, "serverflag"));
    const TiXmlElement* data = server ? server->FirstChildElement("data") : nullptr;
    EXPECT_EQ(0, XmlGetChildInt(data, "protocol"));
    EXPECT_STREQ((m_world->BaseUrl() + "/gs/").c_str(), XmlGetChildText(data, "dns"));
    httplib::Result notices = Get("/qzat/patch/client_notices.txt");
    ASSERT_TRUE(notices);
    EXPECT_EQ("{\"ret\":0}", notices->body);

    const ScriptReply patch = Call("patch_information_real.php", "?version=-1&CarrierID=30&AppVersion=v1.0.6");
    ASSERT_NE(nullptr, patch.Server()) << patch.status;
    EXPECT_GT(patch.Int("patch_flag0"), 0);
    EXPECT_GT(patch.Int("patch_flag1"), 0);
    EXPECT_NE(patch.Int("patch_flag0"), patch.Int("patch_flag1"));
    EXPECT_EQ(1, patch.Int("patch_flag2"));
    EXPECT_EQ(0, patch.Int("vxlog_state"));
    EXPECT_EQ(nullptr, patch.Server()->FirstChildElement("vtekey"));
    EXPECT_EQ(nullptr, patch.Server()->FirstChildElement("noticetype"));
    std::vector<std::string> urls;
    for (const std::string& name : testsupport::PatchArchives::ListedNames())
        urls.push_back(m_world->BaseUrl() + "/patch/" + name);
    std::string joined;
    for (const std::string& url : urls)
        joined += (joined.empty() ? "" : ",") + url;
    EXPECT_EQ(joined, patch.Text("patchurl_list"));
    for (const std::string& code : testsupport::PatchArchives::LanguageCodes()) {
        httplib::Result archive = Get("/patch/attach_3_" + code + ".zip");
        ASSERT_TRUE(archive) << code;
        EXPECT_EQ(200, archive->status) << code;
    }
}

TEST_F(LocalWorld, TableArchivesUnpackIntoEverySampleFileAndTheTablesLoad)
{
    for (int n = 1; n <= testsupport::PatchArchives::kTableArchives; ++n) {
        httplib::Result archive = Get("/patch/table_" + std::to_string(n) + ".zip");
        ASSERT_TRUE(archive && archive->status == 200) << n;
        const std::string path = m_roots.Base() + "/download.zip";
        TestRoots::WriteFile(path, archive->body);
        VtZipArchive zip;
        ASSERT_TRUE(zip.UnzipOpenFile(path.c_str())) << n;
        EXPECT_TRUE(zip.UnzipFileTo(SaveFolder().c_str(), true)) << n;
        zip.UnzipCloseFile();
    }
    for (const testsupport::SampleDataFile& file : testsupport::SampleGameData::Files())
        EXPECT_EQ(file.bytes, ReadAll(SaveFile(file.relativePath))) << file.relativePath;

    UserDataManager::Initialize();
    GameTableLoader loader;
    int result = -1;
    for (int call = 0; call < 20 && result < 0; ++call)
        result = loader.LoadNextTable();
    EXPECT_EQ(0, result);

    // The tables' names in each offered language, from the same archives' "language.xml".
    for (int language : {5, 6, 7}) {
        UserDataManager::GetInstance()->GetOptions()->languageIndex = language;
        const std::string code = UserDataManager::GetInstance()->GetLanguageCode();
        const testsupport::SampleTextWords words = testsupport::SampleTexts::Words(code);
        GameTextLoader().LoadLanguageXml(language);
        const CharacterProperty* swordsman = GameDataTable::GetInstance()->FindCharacter(0);
        ASSERT_NE(nullptr, swordsman) << code;
        EXPECT_EQ(words.characterNames.front(), swordsman->name) << code;
        const SkillProperty* skill = GameDataTable::GetInstance()->GetSkill(0);
        ASSERT_NE(nullptr, skill) << code;
        EXPECT_EQ(words.skillNames.front(), skill->name) << code;
        const ItemProperty* helmet = ItemPropertyManager::GetInstance()->FindItemProperty(0, 0);
        ASSERT_NE(nullptr, helmet) << code;
        EXPECT_EQ(words.itemNames.front(), helmet->name) << code;
    }
    // Item names start with the language's prefixes, English's too.
    for (int language : {0, 5, 6, 7}) {
        UserDataManager::GetInstance()->GetOptions()->languageIndex = language;
        const std::string code = UserDataManager::GetInstance()->GetLanguageCode();
        GameTextLoader().LoadLanguageXml(language);
        constexpr int kHelmet = 0, kGrade = 2, kStrength = 1, kValue = 0, kLowest = 5, kHighest = 9;
        EXPECT_EQ(
            testsupport::SampleTexts::Words(code).itemPrefixes.front().front() + " ",
            ItemPropertyManager::GetInstance()->GetItemPrefix(kHelmet, kGrade, kStrength, kValue, kLowest, kHighest))
            << code;
    }
}

// Each language archive carries its language's text table and tips.
TEST_F(LocalWorld, LanguageArchivesCarryTheirLanguagesTextsAndTips)
{
    for (const std::string& code : testsupport::PatchArchives::LanguageCodes()) {
        httplib::Result archive = Get("/patch/attach_1_" + code + ".zip");
        ASSERT_TRUE(archive && archive->status == 200) << code;
        const std::string path = m_roots.Base() + "/download.zip";
        const std::string folder = m_roots.Base() + "/" + code;
        TestRoots::WriteFile(path, archive->body);
        std::filesystem::create_directories(folder);
        VtZipArchive zip;
        ASSERT_TRUE(zip.UnzipOpenFile(path.c_str())) << code;
        EXPECT_TRUE(zip.UnzipFileTo(folder.c_str(), true)) << code;
        zip.UnzipCloseFile();
        EXPECT_EQ(testsupport::SampleGameData::TextTable(code), ReadAll(folder + "/string_" + code + ".xml")) << code;
        EXPECT_EQ(testsupport::SampleGameData::TipTable(code), ReadAll(folder + "/tip_" + code + ".xml")) << code;
    }
}

TEST_F(LocalWorld, TheSameInputsGiveTheSameArchivesAndVersions)
{
    const std::string otherFolder = m_roots.Base() + "/other";
    std::unique_ptr<LocalWorldServer> other = Start(otherFolder);
    ASSERT_NE(nullptr, other) << m_error;
    for (const std::string& name : testsupport::PatchArchives::ServedNames())
        EXPECT_EQ(ReadAll(Folder() + "/content/" + name), ReadAll(otherFolder + "/content/" + name)) << name;

    const ScriptReply first = Call("patch_information_real.php", "?version=-1");
    std::swap(m_world, other);
    const ScriptReply second = Call("patch_information_real.php", "?version=-1");
    EXPECT_EQ(first.Int("patch_flag0"), second.Int("patch_flag0"));
    EXPECT_EQ(first.Int("patch_flag1"), second.Int("patch_flag1"));
}

TEST_F(LocalWorld, KeepsItsDataPrivate)
{
    EXPECT_EQ(0700, Mode(Folder()));
    EXPECT_EQ(0600, Mode(Database()));
}

// A new guest has cleared no stage, so start-up takes it through the opening to the first
// lesson.
TEST_F(LocalWorld, ANewGuestStartsWithAChosenHeroAndNoStageCleared)
{
    const ScriptReply login = Login(SignedInWorld::kEmail);
    ASSERT_EQ(1, login.Int("bySuccess")) << login.status;
    EXPECT_EQ(SignedInWorld::kEmail, login.Text("szEmail"));
    EXPECT_EQ(1, login.Int("bGuest"));
    EXPECT_GT(login.Int("nSeq"), 0);
    EXPECT_EQ(nullptr, login.Server()->FirstChildElement("AttendanceInfo"));
    EXPECT_EQ(login.Int("nSeq"), Login(SignedInWorld::kEmail).Int("nSeq")) << "the same id finds the same account";

    const ScriptReply data = PlayerData(login.Int("nSeq"));
    ASSERT_EQ(1, data.Int("bySuccess"));
    EXPECT_EQ(login.Int("nSeq"), data.Int("nSeq"));
    EXPECT_EQ(0, data.Int("shHeroSex"));
    EXPECT_EQ(1000, data.Int("nBlue"));
    EXPECT_EQ(100, data.Int("nLeaf"));
    EXPECT_EQ(10, data.Int("wMySoul"));
    EXPECT_EQ(10, data.Int("wMySoulMax"));
    const auto armies = data.Rows("ArmyData");
    ASSERT_EQ(2u, armies.size());
    EXPECT_EQ("0", armies[0].at("byArmyIndex"));
    EXPECT_EQ("1", armies[1].at("byArmyIndex"));
    EXPECT_EQ("1", armies[1].at("byArmyLevel"));
    const auto skills = data.Rows("skilldata");
    ASSERT_EQ(1u, skills.size());
    EXPECT_EQ("0", skills[0].at("bySkillIndex"));
    EXPECT_EQ("1", skills[0].at("bySkillLevel"));
    EXPECT_TRUE(data.Rows("stageinfo").empty());
}

TEST_F(LocalWorld, NicknameIsStoredAndReturnedVerbatim)
{
    const std::string nickname = "x'); DROP TABLE players;--";
    const ScriptReply first = Login(SignedInWorld::kEmail, nickname);
    EXPECT_EQ(nickname, first.Text("szNickname"));
    EXPECT_EQ(nickname, Login(SignedInWorld::kEmail, nickname).Text("szNickname"));
    EXPECT_EQ(1, PlayerData(first.Int("nSeq")).Int("bySuccess"));
    EXPECT_EQ(2, QueryInt(Database(), "SELECT COUNT(*) FROM players")) << "the player and its sample friend";
}

// A guest's name is the game's word for a guest in the language it shows, sent at every log-in: the
// latest one sent is kept and answered, cut between letters to what the game holds and without
// control characters; one with nothing to show keeps the name before it.
TEST_F(LocalWorld, AGuestsNameIsTheOneItsLatestLogInSent)
{
    const std::string longName = std::string(61, 'n') + "é";
    const struct {
        std::string sent;
        std::string kept;
    } cases[] = {
        {"Guest", "Guest"},     {"Invité", "Invité"}, {"Gast", "Gast"}, {longName, std::string(61, 'n')},
        {"Os\tpite", "Ospite"}, {"  ", "Ospite"},     {"", "Ospite"},
    };
    for (const auto& c : cases) {
        const ScriptReply reply = Login("guest-0042", c.sent);
        ASSERT_EQ(1, reply.Int("bySuccess")) << c.sent;
        EXPECT_EQ(c.kept, reply.Text("szNickname")) << c.sent;
    }
    EXPECT_EQ("Ann", Login("ann-social-id", "Ann", false).Text("szNickname"));
    EXPECT_EQ("Ann", Login("ann-social-id", "Anne", false).Text("szNickname"))
        << "a publisher account's name is its own";
}

TEST_F(LocalWorld, RandomFriendsRankingAndSkillCountsGetTheirFixedReplies)
{
    const std::string seq = std::to_string(Login(SignedInWorld::kEmail).Int("nSeq"));
    const struct {
        const char* script;
        std::string query;
        const char* list;
    } calls[] = {
        {"random_friends.php", std::string("?email=") + SignedInWorld::kEmail + "&needcount=20", "randomfriends"},
        {"worldstagerank.php", "?seq=" + seq + "&email=" + SignedInWorld::kEmail + "&world=0", nullptr},
        {"skillcount_set.php", "?seq=" + seq + "&email=" + SignedInWorld::kEmail + "&si0=2&si1=0", nullptr},
    };
    for (const auto& call : calls) {
        const ScriptReply reply = Call(call.script, call.query);
        ASSERT_NE(nullptr, reply.Server()) << call.script << " " << reply.status;
        EXPECT_EQ(1, reply.Int("ret")) << call.script;
        EXPECT_EQ(nullptr, reply.Server()->FirstChildElement("rankdata")) << call.script;
        if (call.list) {
            EXPECT_TRUE(reply.Rows(call.list).empty()) << call.script;
        }
    }
}

TEST_F(LocalWorld, UseSoulPaysTheStagePriceBonusFirstAndRefusesWhenShort)
{
    const int seq = Login(SignedInWorld::kEmail).Int("nSeq");
    auto useSoul = [&] {
        return Call("use_soul_for_game.php",
                    "?seq=" + std::to_string(seq) + "&email=" + SignedInWorld::kEmail + "&world=0&stage=1&language=0");
    };
    ASSERT_EQ(1, Call("save_data.php", SaveQuery(seq, SignedInWorld::kEmail, {{"nSoul", "1"}, {"nSoulBonus", "1"}}))
                     .Int("bySuccessUser"));
    const struct {
        int ret;
        int soul;
        int bonus;
    } expected[] = {{1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    for (const auto& step : expected) {
        const ScriptReply reply = useSoul();
        EXPECT_EQ(step.ret, reply.Int("ret"));
        EXPECT_EQ(step.soul, reply.Int("soul"));
        EXPECT_EQ(step.bonus, reply.Int("soulbonus"));
        EXPECT_EQ(10, reply.Int("soulmax"));
    }
}

TEST_F(LocalWorld, StageEndStoresTheBestRecordExperienceBlueAndKeptItems)
{
    const int seq = Login(SignedInWorld::kEmail).Int("nSeq");
    const std::string player = "?seq=" + std::to_string(seq);
    ASSERT_EQ(1, StartStage(player, 0, 1).Int("ret"));
    const ScriptReply slow = Call("game_result_info.php", ResultQuery(seq, 1, 1, 70));
    ASSERT_EQ(1, slow.Int("bySuccess"));
    EXPECT_EQ(2, slow.Int("byScoreStar")) << "70 s is under 1.2 x 60 s";
    EXPECT_EQ(1, slow.Int("nClearCount"));
    EXPECT_EQ(1007, slow.Int("nTotalBlue"));
    EXPECT_EQ(0x3, slow.Int("nArmyBit"));
    ASSERT_EQ(1, StartStage(player, 0, 1).Int("ret"));
    const ScriptReply fast = Call("game_result_info.php", ResultQuery(seq, 1, 1, 30));
    EXPECT_EQ(3, fast.Int("byScoreStar"));
    EXPECT_EQ(2, fast.Int("nClearCount"));
    EXPECT_EQ(30, fast.Int("nPlayTime"));
    EXPECT_EQ(80, fast.Int("nTotalExp"));
    ASSERT_EQ(1, StartStage(player, 0, 1).Int("ret"));
    const ScriptReply lost = Call("game_result_info.php", ResultQuery(seq, 0, 1, 90));
    EXPECT_EQ(2, lost.Int("nClearCount")) << "a lost battle leaves the record";

    const ScriptReply items =
        Call("game_result_item.php", "?seq=" + std::to_string(seq) +
                                         "&byItemCount=3&byType=1.0.1&byItemType=0.1.2&shItemIndex=0.0.0"
                                         "&byItemGrade=1.2.3&byOptionType1=0.1.1&byOptionType2=0.0.3"
                                         "&shOptionValue1=0.2.4&shOptionValue2=0.0.5&userinven=0&maxinven=20");
    ASSERT_EQ(1, items.Int("bySuccess"));
    EXPECT_EQ("1.1.1", items.Text("byItemSuccess"));
    EXPECT_EQ("1.0.1", items.Text("byType"));
    const ScriptReply data = PlayerData(seq);
    const auto kept = data.Rows("ItemData");
    ASSERT_EQ(2u, kept.size());
    EXPECT_EQ(kept[0].at("nItemDBSeq") + ".-1." + kept[1].at("nItemDBSeq"), items.Text("nItemDBSeq"));
    EXPECT_EQ("2", kept[1].at("byItemType"));
    EXPECT_EQ("5", kept[1].at("shOpt_Value_2"));
    EXPECT_EQ(kept[1].at("nItemDBSeq"), data.Text("lastitemdbseq"));
    bool found = false;
    for (const auto& stage : data.Rows("stageinfo")) {
        if (stage.at("stageindex") != "1")
            continue;
        found = true;
        EXPECT_EQ("3", stage.at("scorestar"));
        EXPECT_EQ("30", stage.at("playtime"));
        EXPECT_EQ("2", stage.at("clearcount"));
    }
    EXPECT_TRUE(found);
}

// A save whose results claim a play time below 0 or a score past the ranking's field is
// refused whole: nothing of it is stored.
TEST_F(LocalWorld, SaveDataWithAResultOutsideWhatTheGameCountsIsRefused)
{
    const int seq = Login(SignedInWorld::kEmail).Int("nSeq");
    const std::pair<const char*, const char*> claims[] = {{"-1", "250"}, {"44", "2147483648"}, {"44", "-5"}};
    for (const auto& [playTime, score] : claims) {
        SCOPED_TRACE(std::string(playTime) + " s, score " + score);
        const ScriptReply saved = Call("save_data.php", SaveQuery(seq, SignedInWorld::kEmail,
                                                                  {{"nBlue", "555"},
                                                                   {"ResultCount", "1"},
                                                                   {"byClear", "1"},
                                                                   {"byWorldIndex", "1"},
                                                                   {"byStageIndex", "0"},
                                                                   {"byScoreStar", "3"},
                                                                   {"nGetExp", "5"},
                                                                   {"nGetBlue", "5"},
                                                                   {"nPlayTime", playTime},
                                                                   {"nStageScore", score}}));
        EXPECT_EQ(0, saved.Int("bySuccessUser"));
        const ScriptReply data = PlayerData(seq);
        EXPECT_NE(555, data.Int("nBlue"));
        EXPECT_TRUE(data.Rows("stageinfo").empty());
    }
}

TEST_F(LocalWorld, SaveDataReplacesTheStoredValues)
{
    const int seq = Login(SignedInWorld::kEmail).Int("nSeq");
    const ScriptReply saved =
        Call("save_data.php",
             SaveQuery(seq, SignedInWorld::kEmail,
                       {{"nBlue", "555"},        {"nExp", "321"},        {"ArmyCount", "3"},    {"ArmyIndex", "0.1.4"},
                        {"Lv", "2.1.3"},         {"AwakeLv", "0.0.1"},   {"skillcount", "2"},   {"SkillIndex", "0.3"},
                        {"IsSkillCount", "4.2"}, {"ResultCount", "1"},   {"byClear", "1"},      {"byWorldIndex", "1"},
                        {"byStageIndex", "0"},   {"byScoreStar", "3"},   {"nGetExp", "5"},      {"nGetBlue", "5"},
                        {"nPlayTime", "44"},     {"nStageScore", "250"}, {"nScoreAttack", "0"}, {"nScoreSkill", "0"},
                        {"nScoreTime", "0"},     {"PetCount", "1"},      {"PetType", "1"},      {"PetLevel", "3"},
                        {"PetExp", "120"}}));
    ASSERT_EQ(1, saved.Int("bySuccessUser"));
    const ScriptReply data = PlayerData(seq);
    EXPECT_EQ(555, data.Int("nBlue"));
    EXPECT_EQ(321, data.Int("nExp"));
    const auto armies = data.Rows("ArmyData");
    ASSERT_EQ(3u, armies.size());
    EXPECT_EQ("4", armies[2].at("byArmyIndex"));
    EXPECT_EQ("3", armies[2].at("byArmyLevel"));
    EXPECT_EQ("1", data.Rows("awakearmy")[2].at("awakelevel"));
    const auto skills = data.Rows("skilldata");
    ASSERT_EQ(2u, skills.size());
    EXPECT_EQ("3", skills[1].at("bySkillIndex"));
    EXPECT_EQ("2", skills[1].at("nSkillCount"));
    EXPECT_EQ(1u, data.Rows("stageinfo").size());
    EXPECT_EQ(250, Call("stagerank.php",
                        "?seq=" + std::to_string(seq) + "&email=" + SignedInWorld::kEmail + "&world=1&stage=0")
                       .Int("myscore"));
    const auto pets = data.Rows("PetData");
    ASSERT_EQ(1u, pets.size());
    EXPECT_EQ("1", pets[0].at("byPetType"));
    EXPECT_EQ("3", pets[0].at("byPetLevel"));
    EXPECT_EQ("120", pets[0].at("nPetTotalExp"));

    const ScriptReply mismatched =
        Call("save_data.php", SaveQuery(seq, SignedInWorld::kEmail, {{"nBlue", "1"}, {"ArmyCount", "3"}}));
    EXPECT_EQ(0, mismatched.Int("bySuccessUser")) << "three army units with lists of two";
    EXPECT_EQ(555, PlayerData(seq).Int("nBlue")) << "a refused upload keeps nothing";
    EXPECT_EQ(1u, PlayerData(seq).Rows("PetData").size()) << "nor drops the pets";
}

// The game server's billing scripts: a registration gives a transaction id, the first
// verification of it credits the purchase and later ones say "done before", and so does consume.
TEST_F(LocalWorld, BillingRegistersCreditsOnceAndConsumes)
{
    using localworld::BillingService;
    auto call = [this](const char* script, const std::string& json) {
        httplib::Result result = Post(std::string("/gs/") + script + ".php", Envelope(json));
        EXPECT_TRUE(result && result->status == 200) << script;
        return result ? ParseJson(testsupport::FakeCipher::Decipher(result->body, kKey)) : Json::Value();
    };
    const Json::Value registered = call(BillingService::kRegister, "{\"ItemId\":\"pack_7\"}");
    EXPECT_EQ(0, registered["resCode"].asInt());
    const std::string id = registered["transactionId"].asString();
    ASSERT_FALSE(id.empty());
    const std::string verify = "{\"Purchases\":[{\"transactionId\":\"" + id + "\",\"marketTID\":\"M1\"}]}";
    const std::string consume = "{\"transactionIds\":[{\"transactionId\":\"" + id + "\"}]}";
    for (int result : {0, 2}) {
        const Json::Value verified = call(BillingService::kVerify, verify);
        EXPECT_EQ(0, verified["QuorrinBillingData"]["resCode"].asInt());
        EXPECT_EQ(result, verified["QuorrinBillingData"]["results"][0]["result"].asInt());
        EXPECT_EQ(id, verified["QuorrinBillingData"]["results"][0]["transactionId"].asString());
        EXPECT_TRUE(verified["GameData"].isObject());
        EXPECT_EQ(result, call(BillingService::kConsume, consume)["results"][0]["result"].asInt());
    }
}

// Strict, the billing service refuses a transaction id it never registered, as a real
// billing server does; lenient, it takes any id.
TEST(BillingService, StrictRefusesTransactionIdsItNeverRegistered)
{
    using localworld::BillingService;
    const std::string verify = "{\"Purchases\":[{\"transactionId\":\"TX9\",\"marketTID\":\"M9\"}]}";
    const std::string consume = "{\"transactionIds\":[{\"transactionId\":\"TX9\"}]}";
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict" : "lenient");
        testsupport::BillingWorld world;
        world.SetStrict(strict);
        BillingService& service = world.Service();
        const int expected = strict ? BillingService::kUnknownTransaction : 0;
        EXPECT_EQ(expected,
                  ParseJson(service.Answer(BillingService::kVerify, verify))["QuorrinBillingData"]["resCode"].asInt());
        EXPECT_EQ(expected, ParseJson(service.Answer(BillingService::kConsume, consume))["resCode"].asInt());
        EXPECT_EQ(strict ? 0u : 1u, service.Credits().size());
    }
}

// What the billing service answered is in the world's file before the answer leaves: a
// restarted world knows its registrations, credits and consumptions, and never gives a
// transaction id twice. A credit is one store transaction of one transaction id.
TEST(BillingService, ARestartedWorldKeepsTheLedgerAndGivesNewIds)
{
    using localworld::BillingService;
    const auto verify = [](const std::string& id, const std::string& market) {
        return "{\"UserSeq\":7,\"Purchases\":[{\"transactionId\":\"" + id + "\",\"marketTID\":\"" + market + "\"}]}";
    };
    const auto consume = [](const std::string& id) {
        return "{\"transactionIds\":[{\"transactionId\":\"" + id + "\"}]}";
    };
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict" : "lenient");
        testsupport::BillingWorld world;
        world.SetStrict(strict);
        const auto call = [&world](const char* script, const std::string& body) {
            return ParseJson(world.Service().Answer(script, body));
        };
        const std::string first =
            call(BillingService::kRegister, "{\"ItemId\":\"pack_7\"}")["transactionId"].asString();
        const Json::Value credited = call(BillingService::kVerify, verify(first, "M1"));
        ASSERT_EQ(0, credited["QuorrinBillingData"]["results"][0]["result"].asInt());
        world.Restart();

        const std::string second =
            call(BillingService::kRegister, "{\"ItemId\":\"pack_7\"}")["transactionId"].asString();
        EXPECT_NE(first, second) << "no transaction id is given twice";
        const Json::Value again = call(BillingService::kVerify, verify(first, "M1"));
        EXPECT_EQ(0, again["QuorrinBillingData"]["resCode"].asInt()) << "the registration outlived the restart";
        EXPECT_EQ(2, again["QuorrinBillingData"]["results"][0]["result"].asInt()) << "credited before the restart";
        EXPECT_EQ(credited["GameData"], again["GameData"]) << "the same credit";
        const Json::Value otherPayment = call(BillingService::kVerify, verify(first, "M2"));
        EXPECT_EQ(0, otherPayment["QuorrinBillingData"]["results"][0]["result"].asInt())
            << "another store transaction is a credit of its own";
        EXPECT_NE(credited["GameData"], otherPayment["GameData"]);

        EXPECT_EQ(0, call(BillingService::kConsume, consume(first))["results"][0]["result"].asInt());
        world.Restart();
        EXPECT_EQ(2, call(BillingService::kConsume, consume(first))["results"][0]["result"].asInt());
        const std::vector<localworld::BillingCredit> credits = world.Service().Credits();
        ASSERT_EQ(2u, credits.size());
        EXPECT_EQ("pack_7", credits[0].itemId);
        EXPECT_EQ(7, credits[0].userSeq);
        EXPECT_EQ((std::set<std::string>{first}), world.Service().Consumed());
    }
}

TEST_F(LocalWorld, BadRequestsGetTheirErrorAndTheWorldKeepsServing)
{
    const int seq = Login(SignedInWorld::kEmail).Int("nSeq");
    ASSERT_TRUE(WaitForLogLines(1)) << "the log-in is the first line";
    // Past the player and the sample friend made with it.
    const int unknown = seq + 2;
    const std::string other = std::to_string(unknown);
    const struct {
        const char* what;
        std::string path;
        std::string body;
        int status;
    } cases[] = {
        {"unknown path", "/gs/no_such_script.php", RequestBody("?seq=1"), 404},
        {"bad escape", "/gs/player_data_req.php", "param1=AB%G1", 400},
        {"garbage param1", "/gs/player_data_req.php", "param1=!!!*~~", 400},
        {"wrong key", "/gs/player_data_req.php", RequestBody("?seq=" + std::to_string(seq), "another_key"), 400},
        {"JSON that is no object", "/gs/player_data_req.php", Envelope("[1, 2]"), 400},
        {"a 2 MiB body", "/gs/player_data_req.php", "param1=" + std::string(2 * 1024 * 1024, 'A'), 400},
    };
    for (const auto& bad : cases) {
        httplib::Result result = Post(bad.path, bad.body);
        ASSERT_TRUE(result) << bad.what;
        EXPECT_EQ(bad.status, result->status) << bad.what;
        ASSERT_FALSE(result->body.empty()) << bad.what;
        EXPECT_EQ(result->body.size() - 1, result->body.find('\n')) << bad.what << ": one line";
    }
    httplib::Result page = Get("/index.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(404, page->status);

    // Each refusal names its reason in the log: a log-in of another account (or of none the
    // world has), another e-mail than the log-in's, no log-in, a log-in the world does not
    // know, no account id at log-in.
    const struct {
        const char* script;
        std::string query;
        const char* result;
        const char* reason;
        // The log-in cookie sent; the account's own (Call's) when none.
        std::optional<std::string> login = std::nullopt;
    } refusals[] = {
        {"player_data_req.php", "?seq=" + other, "bySuccess", "the log-in is another account's"},
        {"save_data.php", SaveQuery(seq, "someone-else", {}), "bySuccessUser", "the email is another account's"},
        {"use_soul_for_game.php", "?seq=" + other + "&email=x&world=0&stage=1", "ret",
         "the log-in is another account's"},
        {"game_result_info.php", ResultQuery(unknown, 1, 1, 30), "bySuccess", "the log-in is another account's"},
        {"worldstagerank.php", "?seq=" + other + "&email=x&world=0", "ret", "the log-in is another account's"},
        {"friends_request.php", "?seq=" + std::to_string(seq) + "&frndseqstart=0", "ret", "no log-in", ""},
        {"pet_dogam.php", "?seq=" + std::to_string(seq), "ret", "the log-in has ended", std::string(64, 'A')},
        {"login_kakao.php", "?szEmail=&szNickname=x", "bySuccess", "no account id"},
    };
    for (const auto& call : refusals) {
        const ScriptReply reply =
            call.login ? CallWithLogin(call.script, call.query, *call.login) : Call(call.script, call.query);
        ASSERT_NE(nullptr, reply.Server()) << call.script << " " << reply.status;
        EXPECT_EQ("0", std::string(XmlGetChildText(reply.Server(), call.result))) << call.script;
    }
    EXPECT_EQ(ScriptRefusal::kLoginEnded, PlayerData(unknown).Text("szMessage"));

    EXPECT_EQ(1, PlayerData(seq).Int("bySuccess")) << "still serving";
    for (const auto& call : refusals) {
        const std::string line = std::string("POST /gs/") + call.script + " 200 refused: " + call.reason;
        EXPECT_TRUE(WaitForLogged(line)) << line;
    }
    EXPECT_TRUE(WaitForLogged("GET /index.html 404 not found"));
    const std::vector<std::string> lines = LogLines();
    for (const auto& bad : cases) {
        if (bad.status != 400)
            continue;
        const std::string start = std::string("POST ") + bad.path + " 400 ";
        EXPECT_NE(lines.end(), std::find_if(lines.begin(), lines.end(),
                                            [&start](const std::string& line) {
                                                return line.size() > start.size() &&
                                                       line.compare(0, start.size(), start) == 0;
                                            }))
            << bad.what << ": a 400 line with its reason";
    }
    for (const std::string& line : lines) {
        EXPECT_NE(std::string::npos, line.find(' ')) << line;
        EXPECT_EQ(std::string::npos, line.find("param1=")) << line << ": no body";
        EXPECT_EQ(std::string::npos, line.find(SignedInWorld::kEmail)) << line;
        const size_t refused = line.find(" refused");
        EXPECT_TRUE(refused == std::string::npos || line.size() > refused + std::strlen(" refused: "))
            << line << ": a refusal names its reason";
    }
    EXPECT_EQ("POST /gs/login_kakao.php 200", LogLines().front());
}

// A request naming another player reaches nothing of that player in any script that names
// one, whatever log-in it carries but that player's own running one: none, the caller's,
// a made-up token or the player's log-in once it has ended, with the player's number
// alone or with its e-mail too. Each refusal asks the game to log in again. The caller's
// own requests pass the check.
TEST_F(LocalWorld, EveryScriptThatNamesAPlayerRefusesAnyLogInButItsOwn)
{
    const std::string victimEmail = "guest-victim";
    const ScriptReply victimLogin = Login(victimEmail);
    const int victim = victimLogin.Int("nSeq");
    const ScriptReply callerLogin = Login(SignedInWorld::kEmail);
    const std::string caller = std::to_string(callerLogin.Int("nSeq"));
    const std::string sampleFriend = std::to_string(SampleFriendSeq());
    ASSERT_EQ(1u, Call("friends_sync.php", "?seq=" + caller + "&email=" + SignedInWorld::kEmail +
                                               "&addfriendlist=" + SampleAccounts::kFriendEmail)
                      .Rows(nullptr)
                      .size());
    // The sample friend's running attack, and a won one of the friend's that both players
    // joined.
    const std::string attack = std::to_string(QueryInt(Database(), "SELECT game_index FROM coop_attacks"));
    const std::string coopStage = "&world=" + std::to_string(QueryInt(Database(), "SELECT world FROM coop_attacks")) +
                                  "&stage=" + std::to_string(QueryInt(Database(), "SELECT stage FROM coop_attacks"));
    RunSql(Database(), "INSERT INTO coop_attacks (owner, world, stage, hp_max, hp_left) VALUES (" + sampleFriend +
                           ", 1, 1, 100, 0)");
    const std::string wonAttack = std::to_string(QueryInt(Database(), "SELECT MAX(game_index) FROM coop_attacks"));
    RunSql(Database(), "INSERT INTO coop_members VALUES (" + wonAttack + ", " + std::to_string(victim) +
                           ", 50, 0, 0), (" + wonAttack + ", " + caller + ", 50, 0, 1)");
    const std::string third = std::to_string(Login("guest-third").Int("nSeq"));
    // The sample friend asks both players to be friends.
    RunSql(Database(), "INSERT INTO friend_requests VALUES (" + std::to_string(victim) + ", " + sampleFriend + "), (" +
                           caller + ", " + sampleFriend + ")");
    // `result` reads `accepted` for the caller's own request (none: the world turns it down
    // for what it asks, not for who asks); `message` carries the refusal's text key.
    const struct {
        const char* script;
        std::string values;
        const char* result;
        const char* accepted;
        const char* message;
        bool byEmail = false;
    } scripts[] = {
        {"player_data_req.php", "&language=0", "bySuccess", "1", "szMessage"},
        {"event_info.php", "&type=0", "bySuccess", "1", "szMessage"},
        {"save_data.php", SaveFields({{"nBlue", "100000"}}), "bySuccessUser", "1", "szMessage"},
        {"use_soul_for_game.php", "&world=0&stage=1", "ret", "1", "retmsg"},
        {"game_result_info.php",
         "&byClear=1&byWorldIndex=0&byStageIndex=1&nGetExp=40&nGetBlue=100000&nPlayTime=30&byPetType=0"
         "&nPetGetExp=0&nInfinityScore=0",
         "bySuccess", "1", "szMessage"},
        {"game_result_item.php",
         "&byItemCount=1&byType=1&byItemType=0&shItemIndex=4&byItemGrade=1&byOptionType1=0&byOptionType2=0"
         "&shOptionValue1=0&shOptionValue2=0&userinven=0&maxinven=20",
         "bySuccess", "1", "szMessage"},
        {"worldstagerank.php", "&world=0", "ret", "1", "retmsg"},
        {"skillcount_set.php", "&si0=2", "ret", "1", "retmsg"},
        {"open_inventory.php", "&nIsInventoryOpen=20", "bySuccess", "1", "szMessage"},
        {"item_shop_contents_buy.php", "&nItemSeq=1&byItemGrade=1", "bySuccess", "1", "szMessage"},
        {"item_shop_contents_option_change.php", "&nItemDBSeq=1", "bySuccess", nullptr, "szMessage"},
        {"item_shop_contents_sell.php", "&nItemDBSeq=1", "bySuccess", nullptr, "szMessage"},
        {"item_shop_contents_sellauto.php", "&nItemDBSeq=1", "bySuccess", nullptr, "szMessage"},
        {"item_shop_contents_upgrade.php", "&nItemDBSeq=1", "bySuccess", nullptr, "szMessage"},
        {"blueleafshopinformation.php", "&type=0", "ret", nullptr, "retmsg"},
        {"salesbuyresult.php",
         "&salestype=1&salesidx=200&requestidx=0&result=0&presenttype=0&presentemail=&presentseq=-1&carrierid=30"
         "&buypayment=0",
         "ret", "1", "retmsg"},
        {"friends_request.php", "&frndseqstart=0", "ret", nullptr, "retmsg"},
        {"friends_sync.php", "&delfriendlist=&addfriendlist=nobody", "ret", nullptr, "retmsg"},
        {"pet_dogam.php", "", "ret", nullptr, "retmsg"},
        {"pet_shop_contents_buy.php", "&nContentsIDX=1", "bySuccess", nullptr, "szMessage"},
        {"pet_combine.php", "&petdata=0", "ret", nullptr, "retmsg"},
        {"defense_rank.php", "", "ret", nullptr, "retmsg"},
        {"oneday_mission.php", "", "ret", nullptr, "retmsg"},
        {"oneday_rewardslot.php", "&slotidx=0&missionidx=101", "ret", nullptr, "retmsg"},
        {"oneday_rewardline.php", "&bingoidx=0&rewardidx=1", "ret", nullptr, "retmsg"},
        {"gochaspin.php", "&timeidx=1", "ret", nullptr, "retmsg"},
        {"social_soul_post.php", "", "ret", nullptr, "retmsg"},
        {"social_soul_post_recv.php", "&idx=-1", "ret", nullptr, "msg"},
        {"social_soul_present.php", "&friendsseq=" + sampleFriend, "ret", nullptr, "retmsg"},
        {"social_soul_present_usable.php", "&type=0", "ret", "1", "retmsg"},
        {"social_friends_invite.php", "&friendsemail=someone&count=1", "ret", "0", "retmsg"},
        {"lastweekrank.php", "", "retmsg", "", "retmsg"},
        {"defense_reward.php", "&type=0", "ret", "1", "retmsg"},
        {"defense_rewardlastweek.php", "&type=0", "ret", "1", "retmsg"},
        {"defense_buy.php", "&step=5", "ret", "0", "retmsg"},
        {"vs_list.php", "&weeknum=0", "ret", "1", "retmsg"},
        {"vs_giveup.php", "&frndseq=" + sampleFriend, "ret", "1", "retmsg"},
        {"vs_play.php", "&frndseq=" + sampleFriend + "&score=10&blue=100000", "ret", "1", "retmsg"},
        {"vs_endcheck.php", "&frndseq=" + sampleFriend, "ret", "1", "retmsg"},
        {"stagerank.php", "&world=0&stage=1", "ret", "1", "retmsg"},
        {"heroalivepacket.php", "&world=0&stage=1&alivetype=0", "ret", "1", "retmsg"},
        {"crosspromotion_exp.php", "&type=1", "ret", "1", "retmsg"},
        {"appreview.php", "", "ret", "1", "retmsg"},
        {"credit_mini_game.php", "&nBonusBlue=100000", "bySuccess", "1", "szMessage"},
        {"rank_userdetail.php", "&frndseq=" + sampleFriend, "ret", "1", "retmsg"},
        {"level_up_army.php", "&byArmyIndex=0", "bySuccess", "1", "szMessage"},
        {"level_up_base.php", "&byTypeIDX=0", "bySuccess", "1", "szMessage"},
        {"level_up_skill.php", "&bySkillIndex=0", "bySuccess", "1", "szMessage"},
        {"open_deck.php", "&nIsDeckOpen=3", "bySuccess", "1", "szMessage"},
        {"skillcount_buy.php", "&skillindex=0&count=10", "ret", "1", "retmsg"},
        {"army_awake.php", "&armyindex=0&flag=0", "ret", "0", "msg"},
        {"herosex_select.php", "&sextype=1", "ret", "1", "retmsg"},
        {"achievement_reward.php", "&userpass=&userid=&achievmentid=0&bitmask=1", "ret", nullptr, "retmsg", true},
        {"coop_mysoul.php", "", "ret", "1", "retmsg"},
        {"coop_attack_information.php", coopStage, "ret", "1", "retmsg"},
        {"coop_attack_information_join_list.php", "&gameidx=" + attack, "ret", "1", "retmsg"},
        {"coop_attack_join.php", "&gameidx=" + attack + coopStage, "ret", "1", "retmsg"},
        {"coop_game_reward_complete.php", "&gameidx=" + wonAttack, "ret", "1", "retmsg"},
        {"coop_search_bynickname.php", "&nickname=Pip", "ret", "1", "retmsg"},
        {"coop_search_recommand_friends.php", "&reqidx=-1", "ret", "1", "retmsg"},
        {"coop_search_registry_friends.php", "&friendsseq=" + third, "ret", "1", "retmsg"},
        {"coop_manage_friends_accept.php", "&friendsseq=" + sampleFriend, "ret", "1", "retmsg"},
        {"coop_manage_friends_delete.php", "&friendsseq=" + sampleFriend, "ret", "1", "retmsg"},
        {"coop_manage_facebook_friends_soul_present.php", "&fbid=123", "ret", nullptr, "retmsg"},
        {"coop_search_invite_facebookfriends.php", "&fbid=123", "ret", nullptr, "retmsg"},
        {"withdraw.php", "", "ret", "1", "retmsg"},
    };
    const std::string victimSeq = "?seq=" + std::to_string(victim);
    const std::string madeUp(64, 'A');
    const auto callAsVictim = [&](const auto& script, const std::string& login, bool withEmail) {
        const std::string names =
            script.byEmail ? "?useremail=" + victimEmail : victimSeq + (withEmail ? "&email=" + victimEmail : "");
        return CallWithLogin(script.script, names + script.values, login);
    };
    const auto expectRefused = [&](const char* what, const std::string& login) {
        for (const auto& script : scripts) {
            for (bool withEmail : {false, true}) {
                const ScriptReply reply = callAsVictim(script, login, withEmail);
                ASSERT_NE(nullptr, reply.Server()) << script.script << " " << reply.status;
                EXPECT_EQ(ScriptRefusal::kLoginEnded, std::string(XmlGetChildText(reply.Server(), script.message)))
                    << script.script << " with " << what << (withEmail ? " and the e-mail" : "");
            }
        }
    };
    expectRefused("no log-in", "");
    expectRefused("the caller's log-in", callerLogin.login);
    expectRefused("a made-up token", madeUp);
    RunSql(Database(), "UPDATE logins SET ends = 0 WHERE seq = " + std::to_string(victim));
    expectRefused("the victim's ended log-in", victimLogin.login);

    for (const auto& script : scripts) {
        const std::string own = script.byEmail ? std::string("?useremail=") + SignedInWorld::kEmail
                                               : "?seq=" + caller + "&email=" + SignedInWorld::kEmail;
        const ScriptReply reply = CallWithLogin(script.script, own + script.values, callerLogin.login);
        ASSERT_NE(nullptr, reply.Server()) << script.script << " " << reply.status;
        EXPECT_NE(ScriptRefusal::kLoginEnded, std::string(XmlGetChildText(reply.Server(), script.message)))
            << script.script << ": own account";
        if (script.accepted)
            EXPECT_EQ(script.accepted, std::string(XmlGetChildText(reply.Server(), script.result)))
                << script.script << ": own account";
    }
    const std::string victimRows = " WHERE seq = " + std::to_string(victim);
    EXPECT_EQ(1000, QueryInt(Database(), "SELECT blue FROM players" + victimRows));
    EXPECT_EQ(10, QueryInt(Database(), "SELECT soul FROM players" + victimRows));
    EXPECT_EQ(100, QueryInt(Database(), "SELECT leaf FROM players" + victimRows));
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM stages" + victimRows));
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM items" + victimRows));
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM social" + victimRows));
    EXPECT_EQ(2, QueryInt(Database(), "SELECT SUM(level) FROM armies" + victimRows));
    EXPECT_EQ(0, QueryInt(Database(), "SELECT SUM(awake_level) FROM armies" + victimRows));
    EXPECT_EQ(1, QueryInt(Database(), "SELECT SUM(level) FROM skills" + victimRows));
    EXPECT_EQ(0, QueryInt(Database(), "SELECT lv_base FROM players" + victimRows));
    EXPECT_EQ(0, QueryInt(Database(), "SELECT hero_sex FROM players" + victimRows));
    EXPECT_EQ(3, QueryInt(Database(), "SELECT deck_count FROM players" + victimRows));
    EXPECT_EQ(5, QueryInt(Database(), "SELECT use_count FROM skills" + victimRows));
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM versus" + victimRows));
    EXPECT_EQ(0, QueryInt(Database(), "SELECT SUM(rewarded) FROM coop_members" + victimRows));
    EXPECT_EQ(1, QueryInt(Database(), "SELECT COUNT(*) FROM coop_members" + victimRows));
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM withdrawals" + victimRows));
    EXPECT_EQ(1, QueryInt(Database(), "SELECT COUNT(*) FROM friend_requests" + victimRows));
    EXPECT_EQ(1, QueryInt(Database(), "SELECT COUNT(*) FROM friends" + victimRows));
}

TEST_F(LocalWorld, TenClientsAtOnceAllSucceed)
{
    constexpr int kClients = 10;
    std::vector<std::thread> clients;
    std::vector<int> seqs(kClients, 0);
    std::vector<int> successes(kClients, 0);
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            const ScriptReply login = Login("guest-" + std::to_string(i));
            seqs[static_cast<size_t>(i)] = login.Int("nSeq");
            successes[static_cast<size_t>(i)] = login.Int("bySuccess") + PlayerData(login.Int("nSeq")).Int("bySuccess");
        });
    }
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(std::vector<int>(kClients, 2), successes);
    EXPECT_EQ(static_cast<size_t>(kClients), std::set<int>(seqs.begin(), seqs.end()).size());
    EXPECT_TRUE(WaitForLogLines(kClients * 2));
    EXPECT_EQ(kClients * 2, static_cast<int>(LogLines().size()));
}

TEST_F(LocalWorld, ARestartOnTheSameFolderKeepsTheAccountAndItsStageRecords)
{
    const int seq = Login(SignedInWorld::kEmail).Int("nSeq");
    Login("guest-other");
    ASSERT_EQ(1, StartStage("?seq=" + std::to_string(seq), 0, 1).Int("ret"));
    ASSERT_EQ(1, Call("game_result_info.php", ResultQuery(seq, 1, 1, 30)).Int("bySuccess"));
    m_world.reset();
    m_world = Start(Folder());
    ASSERT_NE(nullptr, m_world) << m_error;

    EXPECT_EQ(seq, Login(SignedInWorld::kEmail).Int("nSeq"));
    const auto stages = PlayerData(seq).Rows("stageinfo");
    ASSERT_EQ(1u, stages.size());
    EXPECT_EQ("1", stages[0].at("stageindex"));
    EXPECT_EQ("3", stages[0].at("scorestar"));
}

TEST_F(LocalWorld, AStorageFailureRollsBackAndAnswers500)
{
    const int seq = Login(SignedInWorld::kEmail).Int("nSeq");
    RunSql(Database(), "DROP TABLE items");
    const std::string upload = SaveQuery(seq, SignedInWorld::kEmail,
                                         {{"nBlue", "1"},
                                          {"ItemCount", "1"},
                                          {"ItemDBSeq", "-1"},
                                          {"ItemType", "0"},
                                          {"ItemIndex", "1"},
                                          {"ItemGrade", "1"},
                                          {"UpgradeCount", "0"},
                                          {"UpgradeValue", "0"},
                                          {"Opt_1", "0"},
                                          {"Opt_2", "0"},
                                          {"Opt_Value_1", "0"},
                                          {"Opt_Value_2", "0"}});
    const ScriptReply reply = Call("save_data.php", upload);
    EXPECT_EQ(500, reply.status);
    EXPECT_EQ(1000, QueryInt(Database(), "SELECT blue FROM players WHERE seq = " + std::to_string(seq)));
    EXPECT_EQ(seq, Login(SignedInWorld::kEmail).Int("nSeq")) << "still serving";
}

TEST_F(LocalWorld, ANewerSchemaIsRefusedAndLeftUntouched)
{
    const std::string folder = m_roots.Base() + "/future";
    std::filesystem::create_directories(folder);
    RunSql(folder + "/world.sqlite", "CREATE TABLE future (a INTEGER); PRAGMA user_version = 2;");
    const std::string before = ReadAll(folder + "/world.sqlite");

    LocalWorldDef def;
    def.port = 0;
    def.tlsPort = 0;
    def.dataFolder = folder;
    LocalWorldServer world(def);
    EXPECT_FALSE(world.Start());
    EXPECT_NE(std::string::npos, world.Error().find("schema version 2")) << world.Error();
    EXPECT_EQ(std::string::npos, world.Error().find('\n'));
    EXPECT_EQ(before, ReadAll(folder + "/world.sqlite"));
}

// Its settings.json holds a member it cannot use and a request deadline (9.3e9 s) out of
// range: one line names each, the defaults serve.
TEST_F(LocalWorld, TheProgramServesFromItsReadyLineUntilSigterm)
{
    std::string home = m_roots.Base() + "/program-home";
    TestRoots::WriteFile(home + "/settings.json",
                         "{\"request_cipher_key\": [\"not a key\"], \"local_world_request_deadline\": 9300000000}");
    const pid_t pid = SpawnProgram(home, environ);
    ASSERT_NE(0, pid);
    const int port = ProgramPort();
    ASSERT_NE(0, port) << ReadAll(ProgramOut());
    httplib::Client client("127.0.0.1", port);
    httplib::Result list = client.Get("/qzat/ios/v106/connection.txt");
    EXPECT_TRUE(list && list->status == 200);

    ASSERT_EQ(0, ::kill(pid, SIGTERM));
    int status = 0;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(std::string::npos, ReadAll(ProgramOut()).find("\nGET /qzat/ios/v106/connection.txt 200\n"));
    EXPECT_EQ(0700, Mode(home + "/local_world"));
    EXPECT_NE(std::string::npos,
              ReadAll(ProgramOut()).find("\nlocal_world configuration service on https://127.0.0.1:"));
    EXPECT_NE(std::string::npos,
              ReadAll(ProgramOut()).find("\nlocal_world certificate " + home + "/local_world/tls/certificate.pem\n"));
    EXPECT_NE(
        std::string::npos,
        ReadAll(ProgramOut()).find("\nlocal_world help site on http://127.0.0.1:" + std::to_string(port) + "/help\n"));
    const std::string script = home + "/local_world/game_center_script.json";
    EXPECT_NE(std::string::npos, ReadAll(ProgramOut()).find("\nlocal_world game service script " + script + "\n"));
    EXPECT_EQ(0600, Mode(script));
    EXPECT_EQ("authenticated", ParseJson(ReadAll(script))["authentication"].asString());
    EXPECT_EQ("Settings : member \"request_cipher_key\" of [" + home +
                  "/settings.json] is no text, number or true/false; it is not used\n"
                  "local_world : local_world_request_deadline is not 1 to 3600 seconds; 10 is used\n",
              ReadAll(ProgramErr()));
}

} // namespace
