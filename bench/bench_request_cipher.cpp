// Cost of the game-server envelope: a typical save upload from its parameters to the
// "param1=" body (JSON, key stream, Base64, percent-encoding), the cipher alone at three
// sizes, and a player-data-sized reply taken apart again (decipher, parse, field reads),
// with each stage also measured on its own.

#include "engine/platform/system/VtString.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// An arithmetic run: Series(12, 20, 3) gives 20, 23 and so on up to 53. A step of 0 repeats the
// start, so Series(12, 0, 0) is twelve zeros, and a count of 0 gives an empty list.
std::vector<int> Series(int count, int start, int step)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(start + i * step);
    return values;
}

// 12 army slots, 11 skills, 10 pets, 60 items over 7 kinds and 3 results.
RequestParams TypicalUpload()
{
    // Each count parameter must agree with the length of the lists that follow it, for example
    // ArmyCount 12 with three lists of 12. Change them together to keep the upload consistent.
    RequestParams params;
    params.SetInt("seq", 123456).Set("email", "player@example.org");
    for (const char* name : {"nBlue", "nLeaf", "nSoul", "nSoulBonus", "nMaxSoul", "nHeroLv", "nExp", "byDeckCount",
                             "bySlotCount", "byLvBase", "byLvManaMax", "byLvManaSpeed", "byLvCooltimeUnit", "byLvLucky",
                             "byLvExp", "byPetType", "nMinigame", "nBossPetBit"})
        params.SetInt(name, 4321);
    params.SetInt("ArmyCount", 12).SetIntList("ArmyIndex", Series(12, 0, 1)).SetIntList("Lv", Series(12, 20, 3));
    params.SetIntList("AwakeLv", Series(12, 0, 0));
    params.SetInt("skillcount", 11).SetIntList("SkillIndex", Series(11, 0, 1));
    params.SetIntList("IsSkillCount", Series(11, 5, 7));
    params.SetInt("PetCount", 10).SetIntList("PetType", Series(10, 1, 1)).SetIntList("PetLevel", Series(10, 1, 0));
    params.SetIntList("PetExp", Series(10, 100, 250));
    // All ten item lists use the same run from 1000000 to 1057643, so every entry has seven
    // digits. These 600 numbers make up most of the JSON.
    params.SetInt("ItemCount", 60);
    for (const char* name : {"ItemDBSeq", "ItemType", "ItemIndex", "ItemGrade", "UpgradeCount", "UpgradeValue", "Opt_1",
                             "Opt_2", "Opt_Value_1", "Opt_Value_2"})
        params.SetIntList(name, Series(60, 1000000, 977));
    params.SetInt("ResultCount", 3);
    for (const char* name : {"byClear", "byWorldIndex", "byStageIndex", "byScoreStar", "nGetExp", "nGetBlue",
                             "nPlayTime", "nStageScore", "nScoreAttack", "nScoreSkill", "nScoreTime"})
        params.SetIntList(name, Series(3, 7000, 1313));
    params.SetInt("language", 0);
    return params;
}

// Builds the request body in the order the envelope needs: JSON first, then the cipher, then
// percent-encoding.
std::string Body(const RequestParams& params)
{
    const std::string json = params.ToJson();
    const std::string base64 = RequestCipher::Encrypt(json.c_str(), RequestCipher::GetInstance()->GetKey());
    // Base64 can contain plus, slash and equals signs, which have meanings of their own in a form
    // body, so it is percent-encoded. The result is a C buffer owned by the caller: it is copied
    // into the body and then freed, and a null result leaves the value empty.
    char* encoded = VtString_URLEncode(base64.c_str());
    std::string body = std::string("param1=") + (encoded ? encoded : "");
    std::free(encoded);
    return body;
}

// About 8 KiB: the result fields, 50 item rows and 20 stage rows.
std::string PlayerDataReply()
{
    // Values are derived from the row number to keep the reply the same on every run. Item row 8
    // has sequence number 1000008 and type 1; stage row 13 is world 1, stage 3.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><server><ret>1</ret><retmsg>ok</retmsg>"
                      "<nBlue>1200</nBlue><nLeaf>34</nLeaf><nExp>23456</nExp>";
    for (int i = 0; i < 50; ++i)
        xml += "<item><nItemDBSeq>" + std::to_string(1000000 + i) + "</nItemDBSeq><byItemType>" +
               std::to_string(i % 7) + "</byItemType><shItemIndex>" + std::to_string(i) +
               "</shItemIndex><byItemGrade>2</byItemGrade></item>";
    for (int i = 0; i < 20; ++i)
        xml += "<stage><world>" + std::to_string(i / 10) + "</world><stage>" + std::to_string(i % 10) +
               "</stage><scorestar>3</scorestar><playtime>95</playtime></stage>";
    return xml + "</server>";
}

// Reads a few fields of every row and adds them up, so that the caller has one value to hand to
// DoNotOptimize and the reads can't be dropped as unused.
long long ReadFields(const TiXmlDocument& document)
{
    // Without a server element both loops below start from null and end at once. Item and stage
    // rows are siblings under it, so each loop steps by element name and passes over the other
    // kind.
    const TiXmlElement* server = document.FirstChildElement("server");
    long long sum = XmlGetChildInt(server, "ret") + XmlGetChildInt(server, "nBlue");
    for (const TiXmlElement* row = server ? server->FirstChildElement("item") : nullptr; row;
         row = row->NextSiblingElement("item"))
        sum += XmlGetChildInt(row, "nItemDBSeq") + XmlGetChildInt(row, "byItemType");
    for (const TiXmlElement* row = server ? server->FirstChildElement("stage") : nullptr; row;
         row = row->NextSiblingElement("stage"))
        sum += XmlGetChildInt(row, "scorestar") + XmlGetChildInt(row, "playtime");
    return sum;
}

// The parameters are built once outside the loop; each iteration pays for the whole of Body. The
// byte rate counts the finished, percent-encoded body, not the JSON it came from.
void BM_EncipherSaveUpload(benchmark::State& state)
{
    const RequestParams params = TypicalUpload();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string body = Body(params);
        bytes += body.size();
        benchmark::DoNotOptimize(body.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_EncipherSaveUpload);

// The key is fetched before the loop, so only Encrypt is timed. The rate counts plain bytes, which
// makes the three sizes comparable.
void BM_Encrypt(benchmark::State& state)
{
    const std::string plain(static_cast<size_t>(state.range(0)), 'q');
    const char* key = RequestCipher::GetInstance()->GetKey();
    for (auto _ : state)
        benchmark::DoNotOptimize(RequestCipher::Encrypt(plain.c_str(), key));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// 256 bytes, 4 KiB and 64 KiB, to tell a fixed cost per call from the cost per byte.
BENCHMARK(BM_Encrypt)->Arg(256)->Arg(4 << 10)->Arg(64 << 10);

// Members are initialised in the order they are declared, and cipher is made from plain, so plain
// must stay first.
struct Reply {
    std::string plain = PlayerDataReply();
    std::string cipher = RequestCipher::Encrypt(plain.c_str(), RequestCipher::GetInstance()->GetKey());
};

// The full path of a reply. Its rate counts enciphered bytes, as BM_DecipherOnly does, so those
// two can be compared directly; BM_ParseOnly counts the shorter plain text.
void BM_DecipherParseRead(benchmark::State& state)
{
    const Reply reply;
    for (auto _ : state) {
        const std::string text =
            RequestCipher::GetInstance()->Decrypt(reply.cipher.c_str(), static_cast<int>(reply.cipher.size()));
        TiXmlDocument document;
        document.Parse(text.c_str());
        benchmark::DoNotOptimize(ReadFields(document));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.cipher.size()));
}
BENCHMARK(BM_DecipherParseRead);

// Times the first stage of BM_DecipherParseRead on the same reply. Making the reply happens before
// the loop.
void BM_DecipherOnly(benchmark::State& state)
{
    const Reply reply;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            RequestCipher::GetInstance()->Decrypt(reply.cipher.c_str(), static_cast<int>(reply.cipher.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.cipher.size()));
}
BENCHMARK(BM_DecipherOnly);

void BM_ParseOnly(benchmark::State& state)
{
    const Reply reply;
    for (auto _ : state) {
        // A new document for each iteration means that parsing starts from an empty tree. Building
        // and destroying that tree are both part of the time.
        TiXmlDocument document;
        document.Parse(reply.plain.c_str());
        benchmark::DoNotOptimize(document.FirstChildElement("server"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.plain.size()));
}
BENCHMARK(BM_ParseOnly);

} // namespace

BENCHMARK_MAIN();
