#include "tests/support/net/CoopReplies.h"

namespace testsupport {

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
    reply.Int("ret", 1);
    for (const Result& result : results)
        reply.Row("data", {{"index", std::to_string(result.index)},
                           {"seq", std::to_string(result.seq)},
                           {"nickname", result.nickname},
                           {"exp", std::to_string(result.exp)},
                           {"sec", std::to_string(result.sec)}});
    return reply;
}

XmlReply CoopReplies::Failure(const std::string& message) { return XmlReply().Int("ret", 0).Text("retmsg", message); }

} // namespace testsupport
