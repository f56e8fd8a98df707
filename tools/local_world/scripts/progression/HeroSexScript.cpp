/*
 * Stores the hero's gender in the player record and echoes it. The range is checked before the
 * record is loaded, so a refused value leaves the stored one alone.
 */
#include "tools/local_world/scripts/progression/HeroSexScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

void HeroSexScript::Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int64_t gender = params.Int("sextype");
    if (gender < 0 || gender >= kGenders)
        throw ScriptRefusal("no such gender");
    // The whole record is loaded and saved back, which keeps its other fields.
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    player.heroSex = gender;
    m_store.SavePlayer(account.seq, player);
    reply->Int("ret", 1).Text("retmsg", "").Int("sextype", gender);
}

} // namespace localworld
