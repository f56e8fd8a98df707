#include "sdk/support/CVReviewData.h"

#include "port/plist/PropertyList.h"
#include "sdk/core/Custom.h"

namespace {

const Json::Value& Member(const Json::Value& object, const char* key)
{
    return object.isObject() ? object[key] : Json::Value::nullSingleton();
}

CVReviewData::Text TextOf(const Json::Value& value)
{
    return value.isString() ? CVReviewData::Text(value.asString()) : std::nullopt;
}

} // namespace

std::shared_ptr<CVReviewData> CVReviewData::fromReply(const Json::Value& reply)
{
    auto data = std::make_shared<CVReviewData>();
    data->title = TextOf(Member(reply, "title"));
    data->description = TextOf(Member(reply, "description"));
    data->buttonMarket = TextOf(Member(reply, "buttonMarket"));
    data->buttonOpinion = TextOf(Member(reply, "buttonOpinion"));
    data->buttonLater1 = TextOf(Member(reply, "buttonLater1"));
    data->buttonLater2 = TextOf(Member(reply, "buttonLater2"));
    data->rewardTitle = TextOf(Member(reply, "rewardTitle"));
    data->rewardDesc = TextOf(Member(reply, "rewardDesc"));
    data->buttonClose = TextOf(Member(reply, "buttonClose"));
    data->isOpen = port::PropertyList::IsTrue(Member(reply, "open"));
    data->accessCount = Custom::intValue(Member(reply, "accessCount"));
    data->marketUrl = TextOf(Member(Member(reply, "marketUrl"), "iosPackage"));
    data->isRewarded = port::PropertyList::IsTrue(Member(reply, "rewarded"));
    return data;
}
