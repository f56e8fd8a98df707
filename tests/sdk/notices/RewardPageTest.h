#pragma once
// The achievement and coupon pages' tests' fixture, over the notice module's: the remote
// configuration with the reward services' addresses, the sample achievement and coupon
// bundles, the start pages ("main") of both on the fake, and parents that take the pages'
// codes and messages.

#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"
#include "sdk/notices/CVAchievementViewDelegate.h"
#include "sdk/notices/CVCouponDelegate.h"
#include "tests/sdk/notices/PopupModuleTest.h"

#include <json/value.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace noticetest {

// A parent view controller that takes both pages' codes and the coupon's own messages.
class AnsweringParent : public port::ui::ViewController, public CVAchievementViewDelegate, public CVCouponDelegate {
  public:
    void callbackAchievement(int code) override { codes.push_back(code); }
    void callbackCoupon(int code) override { codes.push_back(code); }
    void authMainViewControllerFailed(CVCoupon&) override { messages.push_back("failed"); }
    void authMainViewControllerClosed(CVCoupon&) override { messages.push_back("closed"); }
    void authMainViewControllerReceiveReward(CVCoupon&) override { messages.push_back("reward"); }

    std::vector<int> codes;
    std::vector<std::string> messages;
};

class RewardPageTest : public PopupModuleTest {
  public:
    // The pages' addresses on the fake.
    static std::string AchievementPage(const std::string& name);
    static std::string CouponPage(const std::string& name);
    // "achievement_url", "game_log_url" and "game_info_url" as the module hands them on.
    static Json::Value AchievementUrls();

  protected:
    void SetUp() override;

    // The configuration list with this "auth" (none when absent) and, unless told
    // otherwise, the game code.
    static void WriteConfiguration(const std::optional<std::string>& auth, bool withGameCode = true);
    // The remote configuration without the keys.
    void RemoveRewardKeys(std::initializer_list<const char*> keys);
    // The remote configuration with these values under their keys.
    void SetRewardValues(std::initializer_list<std::pair<const char*, Json::Value>> values);
    // A root controller that takes the pages' codes, made the window's root.
    std::shared_ptr<AnsweringParent> NewAnsweringRoot();

    // "gameCode", "userId", "channelingCode", "extra" as the dispatcher fills them, and
    // the module's additions with the test key and vector.
    static Json::Value PageParameters();
    // The overlays of the class over the root view, oldest first.
    template <class Overlay> std::vector<std::shared_ptr<Overlay>> OverlaysOf() const
    {
        std::vector<std::shared_ptr<Overlay>> found;
        for (const std::shared_ptr<port::ui::View>& view : m_root->RootView()->Subviews())
            if (auto overlay = std::dynamic_pointer_cast<Overlay>(view))
                found.push_back(overlay);
        return found;
    }
};

} // namespace noticetest
