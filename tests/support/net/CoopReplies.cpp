/*
 * Builds the XML replies of the co-op panels by chaining fields onto an XmlReply in the order they
 * are to appear. Successful replies begin with "ret" 1 and Failure with "ret" 0, the reverse of
 * DailyMissionReplies. Attack makes single records, which AttackList then groups into its
 * sections.
 */
#include "tests/support/net/CoopReplies.h"

namespace testsupport {

XmlReply::Fields CoopReplies::Attack(int gameIndex, int ownerSeq, const std::string& ownerId, int complete,
                                     const std::string& drop)
{
    // Only the game index, the owner and the completion flag vary; the rest are fixed sample
    // values, such as 150 of 200 hit points and 2 of 4 members joined. Index 7 also names the
    // owner "Owner7".
    XmlReply::Fields fields = {{"gameidx", std::to_string(gameIndex)},
                               {"world", "0"},
                               {"stage", "3"},
                               {"complete", std::to_string(complete)},
                               {"m_seq", std::to_string(ownerSeq)},
                               {"m_name", "Owner" + std::to_string(gameIndex)},
                               {"m_email", ownerId},
                               {"exp", "100"},
                               {"hp_is", "150"},
                               {"hp_max", "200"},
                               {"join_is", "2"},
                               {"join_max", "4"},
                               {"remain_time", "3725"},
                               {"needsoul", "3"}};
    XmlReply::Fields kept;
    for (const auto& field : fields)
        if (field.first != drop)
            kept.push_back(field);
    return kept;
}

XmlReply CoopReplies::AttackList(const std::vector<XmlReply::Fields>& mine,
                                 const std::vector<XmlReply::Fields>& rewards,
                                 const std::vector<XmlReply::Fields>& friends)
{
    // All three sections use "data" rows, so only the section name tells whose attacks they are.
    // Records made with a dropped element can be mixed with full ones.
    return XmlReply()
        .Int("ret", 1)
        .Rows("my_stage", "data", mine)
        .Rows("reward_stage", "data", rewards)
        .Rows("tm_stage", "data", friends);
}

XmlReply CoopReplies::Soul(int soul, int bonus, int maximum, int secondsToCharge)
{
    return XmlReply()
        .Int("ret", 1)
        .Int("soul", soul)
        .Int("soulbonus", bonus)
        .Int("soulmax", maximum)
        .Int("soultime", secondsToCharge);
}

XmlReply CoopReplies::FriendSeq(int friendSeq, const std::string& message)
{
    return XmlReply().Int("ret", 1).Text("retmsg", message).Int("friendsseq", friendSeq);
}

XmlReply CoopReplies::FacebookId(const std::string& facebookId, const std::string& message)
{
    return XmlReply().Int("ret", 1).Text("retmsg", message).Text("fbid", facebookId);
}

XmlReply CoopReplies::Results(const std::vector<Result>& results)
{
    XmlReply reply;
    // "ret" goes in first, then one row per result in the order given. An empty list therefore
    // yields a successful reply without rows, not a failure.
    reply.Int("ret", 1);
    for (const Result& result : results)
        reply.Row("data", {{"index", std::to_string(result.index)},
                           {"seq", std::to_string(result.seq)},
                           {"nickname", result.nickname},
                           {"exp", std::to_string(result.exp)},
                           {"sec", std::to_string(result.sec)}});
    return reply;
}

XmlReply CoopReplies::Failure(const std::string& message)
{
    return XmlReply().Int("ret", 0).Text("retmsg", message);
}

} // namespace testsupport
