/*
 * Stores the player's choice about soul presents, which PostBoxScripts::SendPresent consults
 * before it adds a post.
 */
#include "tools/local_world/scripts/social/SoulReceiveScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

void SoulReceiveScript::Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int64_t type = params.Int("type");
    if (type != 0 && type != 1)
        throw ScriptRefusal("no such switch state");
    // The whole record is loaded and written back, so that its other fields survive the change of
    // this one.
    SocialRecord social = m_store.Social(account.seq);
    social.soulReceivable = type == 1;
    m_store.PutSocial(account.seq, social);
    reply->Int("ret", 1).Int("type", type);
}

} // namespace localworld
