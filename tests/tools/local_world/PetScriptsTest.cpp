// The pet collection and its shop against the world: the collection lists the sample pet
// with its shop price, a purchase pays it once and the pet stays with the player data, no
// pet is combined, and another account's collection is out of reach.

#include "tests/support/tables/MinimumGameData.h"
#include "tests/tools/local_world/LocalWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using localworldtest::QueryInt;
using localworldtest::RunSql;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

// The sample tables' one pet type: its level-1 record is the first pet character.
constexpr int kPetType = (testsupport::MinimumGameData::kFirstPet - 45) / 5;

class PetScripts : public SignedInWorld {
  protected:
    ScriptReply Collection() const { return Call("pet_dogam.php", Seq()); }
    ScriptReply Buy(int petType) const
    {
        return Call("pet_shop_contents_buy.php", Seq() + "&nContentsIDX=" + std::to_string(petType));
    }
};

TEST_F(PetScripts, APetIsBoughtOnceAtItsCollectionPrice)
{
    const auto offered = Collection().Rows(nullptr);
    ASSERT_EQ(1u, offered.size());
    EXPECT_EQ(std::to_string(kPetType), offered[0].at("pettype"));
    EXPECT_EQ("0", offered[0].at("pethave"));
    EXPECT_EQ("0", offered[0].at("leaf"));
    const int price = std::stoi(offered[0].at("blue"));
    ASSERT_GT(price, 0);
    ASSERT_LE(price, 1000) << "a new player can buy it";
    const std::string& shopIndex = offered[0].at("shopidx");

    RunSql(Database(),
           "UPDATE players SET blue = " + std::to_string(price - 1) + " WHERE seq = " + std::to_string(m_seq));
    EXPECT_EQ(0, Buy(std::stoi(shopIndex)).Int("bySuccess")) << "one blue short";
    RunSql(Database(), "UPDATE players SET blue = 1000 WHERE seq = " + std::to_string(m_seq));

    const ScriptReply bought = Buy(std::stoi(shopIndex));
    ASSERT_EQ(1, bought.Int("bySuccess")) << bought.status;
    EXPECT_EQ(kPetType, bought.Int("byPetType"));
    EXPECT_EQ(1, bought.Int("byPetLevel"));
    EXPECT_EQ(testsupport::MinimumGameData::kFirstPet, bought.Int("shCharacterIDX"));
    EXPECT_EQ(1000 - price, bought.Int("nMyBlue"));
    EXPECT_EQ(100, bought.Int("nMyLeaf"));
    EXPECT_EQ("1", Collection().Rows(nullptr).at(0).at("pethave"));

    for (int petType : {kPetType, kPetType + 1, 0}) {
        const ScriptReply refused = Buy(petType);
        EXPECT_EQ(0, refused.Int("bySuccess")) << petType;
        EXPECT_EQ("serv_msg_000", refused.Text("szMessage")) << petType;
    }
    EXPECT_EQ(1000 - price, QueryInt(Database(), "SELECT blue FROM players WHERE seq = " + std::to_string(m_seq)));
    const auto pets = PlayerData(m_seq).Rows("PetData");
    ASSERT_EQ(1u, pets.size());
    EXPECT_EQ(std::to_string(kPetType), pets[0].at("byPetType"));
    EXPECT_EQ("1", pets[0].at("byPetLevel"));
}

// The collection offers no combination, so a combine request, whatever materials it names,
// is refused ("ret" other than 0) and changes nothing.
TEST_F(PetScripts, NoPetIsCombined)
{
    for (const auto& offered : Collection().Rows(nullptr))
        EXPECT_EQ("0", offered.at("combineenable")) << offered.at("pettype");
    ASSERT_EQ(1, Buy(kPetType).Int("bySuccess"));
    const int64_t blue = QueryInt(Database(), "SELECT blue FROM players WHERE seq = " + std::to_string(m_seq));
    for (const char* materials : {"&petdata=1", "&petdata=0", "&petdata=-1", ""}) {
        const ScriptReply combined = Call("pet_combine.php", Seq() + materials);
        ASSERT_NE(nullptr, combined.Server()) << materials << " " << combined.status;
        EXPECT_NE(0, combined.Int("ret")) << materials;
        EXPECT_EQ(nullptr, combined.Server()->FirstChildElement("blue")) << materials;
    }
    EXPECT_EQ(blue, QueryInt(Database(), "SELECT blue FROM players WHERE seq = " + std::to_string(m_seq)));
    EXPECT_EQ(1, QueryInt(Database(), "SELECT COUNT(*) FROM pets"));
}

// Both scripts name the player by "seq" alone: the caller's log-in reaches nothing of
// another account, also after a restart, whether the caller sends its own e-mail or none.
TEST_F(PetScripts, AnotherAccountsCollectionIsOutOfReach)
{
    const int caller = m_seq;
    m_seq = Login("guest-victim").Int("nSeq");
    m_world.reset();
    m_world = Start(Folder());
    ASSERT_NE(nullptr, m_world) << m_error;
    const ScriptReply login = Login(kEmail);
    ASSERT_EQ(caller, login.Int("nSeq"));
    for (const std::string& email : {std::string(), std::string("&email=") + kEmail}) {
        const ScriptReply collection = CallWithLogin("pet_dogam.php", Seq() + email, login.login);
        EXPECT_EQ(0, collection.Int("ret")) << email;
        EXPECT_TRUE(collection.Rows(nullptr).empty()) << email;
        EXPECT_EQ(0, CallWithLogin("pet_shop_contents_buy.php",
                                   Seq() + email + "&nContentsIDX=" + std::to_string(kPetType), login.login)
                         .Int("bySuccess"))
            << email;
    }
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM pets"));
    EXPECT_EQ(1000, QueryInt(Database(), "SELECT blue FROM players WHERE seq = " + std::to_string(m_seq)));
}

} // namespace
