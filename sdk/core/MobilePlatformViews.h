/*
 * Declares static entry points that write a log entry and pass the call on, banner removal, hiding
 * and showing to CVBanner and the rest to the manager. The view operations come in pairs: one form
 * takes a parent controller, the other a handler that receives an integer code. Viewed wraps those
 * handlers so that the code is logged before the caller sees it. The class holds no state of its
 * own.
 */
#pragma once
// The public interface's banner and web-view operations.
// Class operations only. Main thread.

#include "sdk/core/MobilePlatformCalls.h"

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

// The inheritance is private, so the logging and checking helpers of MobilePlatformCalls are not
// offered to users of this class.
class MobilePlatformViews : MobilePlatformCalls {
  public:
    using ViewControllerPtr = MobilePlatform::ViewControllerPtr;
    using ViewHandler = MobilePlatform::ViewHandler;
    static void createBannerView_rotationType_positionType_skinType(const ViewControllerPtr& parent,
                                                                    int32_t rotationType, int32_t positionType,
                                                                    int32_t skinType);
    // The banner is addressed by its parent controller; no banner handle is returned by the
    // creation.
    static void removeBannerView(const ViewControllerPtr& parent);
    static void hideBannerView(const ViewControllerPtr& parent);
    static void showBannerView(const ViewControllerPtr& parent);
    // The configuration name is optional; a missing one is passed on as missing.
    static void createNoticeView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                   const ViewControllerPtr& parent);
    static void createNoticeView_parameters_viewHandler(const Text& configurationName, const Json::Value& parameters,
                                                        ViewHandler viewHandler);
    static void createPopupView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                  const ViewControllerPtr& parent);
    static void createPopupView_parameters_viewHandler(const Text& configurationName, const Json::Value& parameters,
                                                       ViewHandler viewHandler);
    // Runs only when the kApiValidated check lets it through; otherwise the call is dropped and
    // the caller is not told.
    static void createCouponView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                   const ViewControllerPtr& parent);
    static void createCouponView_parameters_viewHandler(const Text& configurationName, const Json::Value& parameters,
                                                        ViewHandler viewHandler);
    static void createAchievementView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                        const ViewControllerPtr& parent);
    static void createAchievementView_parameters_viewHandler(const Text& configurationName,
                                                             const Json::Value& parameters, ViewHandler viewHandler);
    // Reports a completed achievement task ({"achievementCode", ...}).
    static void reportAchievement_completionHandler(const Json::Value& achievement, Completion completion);

  private:
    // Writes "<name> completion:<code>" and passes the code on.
    static ViewHandler Viewed(const char* file, int line, const std::string& name, ViewHandler handler);
};
