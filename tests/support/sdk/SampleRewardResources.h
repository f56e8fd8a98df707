#pragma once
// The sample bundle's "CVAchievementResources.bundle" and "CVCouponResources.bundle" for
// the achievement and coupon pages: a text in English (the base table), French, German and
// Italian for every key the achievement page
// looks up (the coupon page looks up none) and plain bar and button images at the sizes
// their frames give them.

#include <string>

namespace testsupport {

class SampleRewardResources {
  public:
    static constexpr const char* kAchievementBundle = "CVAchievementResources.bundle";
    static constexpr const char* kCouponBundle = "CVCouponResources.bundle";

    // False, naming the file in `error`, when something cannot be written.
    static bool Write(const std::string& applicationBundle, std::string* error);
};

} // namespace testsupport
