#pragma once
// The good-review service's texts and show rule for the store-review prompt: labels of
// the prompt and of the reward notice, whether the prompt is switched on, its show period,
// the game's store address and whether this player was already rewarded. A plain record.

#include <json/value.h>

#include <memory>
#include <optional>
#include <string>

class CVReviewData {
  public:
    using Text = std::optional<std::string>;

    // The record of a data reply's members; texts of another type stay absent.
    static std::shared_ptr<CVReviewData> fromReply(const Json::Value& reply);

    Text title;
    Text description;
    Text buttonMarket;
    Text buttonOpinion;
    Text buttonLater1;
    Text buttonLater2;
    Text rewardTitle;
    Text rewardDesc;
    Text buttonClose;
    bool isOpen = false;
    int accessCount = 0;
    // "marketUrl"."iosPackage"
    Text marketUrl;
    bool isRewarded = false;
};
