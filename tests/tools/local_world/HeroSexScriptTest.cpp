// The hero's gender choice against the world: the chosen gender is stored, answered back and
// handed to the game with the player data; another value is refused without a gender.

#include "tests/tools/local_world/LocalWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using localworldtest::QueryInt;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

class HeroSexScript : public SignedInWorld {
  protected:
    std::string Own() const { return Seq() + "&email=" + kEmail; }
    int64_t StoredGender() const
    {
        return QueryInt(Database(), "SELECT hero_sex FROM players WHERE seq = " + std::to_string(m_seq));
    }
};

TEST_F(HeroSexScript, TheChosenGenderIsKeptAndAnotherValueRefused)
{
    const struct {
        const char* what;
        std::string values;
        int ret;
        int stored;
    } choices[] = {
        {"the right half", "&sextype=1", 1, 1},
        {"the left half", "&sextype=0", 1, 0},
        {"a third value", "&sextype=2", 0, 0},
        {"a negative value", "&sextype=-1", 0, 0},
        {"no value", "", 0, 0},
        {"the right half again", "&sextype=1", 1, 1},
    };
    for (const auto& choice : choices) {
        const ScriptReply reply = Call("herosex_select.php", Own() + choice.values);
        ASSERT_NE(nullptr, reply.Server()) << choice.what;
        EXPECT_EQ(choice.ret, reply.Int("ret")) << choice.what;
        if (choice.ret == 1)
            EXPECT_EQ(choice.stored, reply.Int("sextype")) << choice.what;
        else
            EXPECT_EQ(nullptr, reply.Server()->FirstChildElement("sextype")) << choice.what;
        EXPECT_EQ(choice.stored, StoredGender()) << choice.what;
    }
    EXPECT_EQ(1, PlayerData(m_seq).Int("shHeroSex"));
}

} // namespace
