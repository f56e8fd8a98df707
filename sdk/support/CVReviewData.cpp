/*
 * Copies a service reply into a new CVReviewData, which keeps no link to the JSON. Texts, flags
 * and the count are each read through their own helper, so the members don't depend on one another
 * or on their order.
 */
#include "sdk/support/CVReviewData.h"

#include "port/plist/PropertyList.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"

namespace {

using CVJson::Member;
using CVJson::MemberText;

} // namespace

std::shared_ptr<CVReviewData> CVReviewData::fromReply(const Json::Value& reply)
{
    auto data = std::make_shared<CVReviewData>();
    data->title = MemberText(reply, "title");
    data->description = MemberText(reply, "description");
    data->buttonMarket = MemberText(reply, "buttonMarket");
    data->buttonOpinion = MemberText(reply, "buttonOpinion");
    data->buttonLater1 = MemberText(reply, "buttonLater1");
    data->buttonLater2 = MemberText(reply, "buttonLater2");
    data->rewardTitle = MemberText(reply, "rewardTitle");
    data->rewardDesc = MemberText(reply, "rewardDesc");
    data->buttonClose = MemberText(reply, "buttonClose");
    data->isOpen = port::PropertyList::IsTrue(Member(reply, "open"));
    data->accessCount = Custom::intValue(Member(reply, "accessCount"));
    // The address sits one level down: {"marketUrl": {"iosPackage": "abc"}} gives "abc", while a
    // plain text under "marketUrl" isn't what this reads.
    data->marketUrl = MemberText(Member(reply, "marketUrl"), "iosPackage");
    data->isRewarded = port::PropertyList::IsTrue(Member(reply, "rewarded"));
    return data;
}
