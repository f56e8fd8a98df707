// The public interface's banner and web-view operations.
#include "sdk/core/MobilePlatformViews.h"

#include "sdk/notices/banner/CVBanner.h"

#include <utility>

namespace {

// "<name> parameters:<parameters>" with the configuration name first.
std::string ViewEntry(const std::string& name, const MobilePlatform::Text& configurationName,
                      const std::string& parameters)
{
    // A missing configuration name is written as "(null)" and an empty one as nothing, so the log
    // tells them apart: "createPopupView:(null) parameters:..." against "createPopupView:
    // parameters:...".
    return name + ":" + configurationName.value_or("(null)") + " parameters:" + parameters;
}

} // namespace

// The file and line are those of the calling operation, so the completion entry points there and
// not at this helper. Only the file pointer is kept, so it must outlive the handler, as a __FILE__
// literal does; the name is copied. The code is written even when the handler is empty, and the
// wrapper can be called repeatedly because a call uses nothing up.
MobilePlatformViews::ViewHandler MobilePlatformViews::Viewed(const char* file, int line, const std::string& name,
                                                             ViewHandler handler)
{
    return [file, line, name, handler = std::move(handler)](int32_t code) {
        Write(file, line, name + " completion:" + std::to_string(code));
        if (handler)
            handler(code);
    };
}

void MobilePlatformViews::createBannerView_rotationType_positionType_skinType(const ViewControllerPtr& parent,
                                                                              int32_t rotationType,
                                                                              int32_t positionType, int32_t skinType)
{
    Write(__FILE__, __LINE__,
          "createBannerView rotationType:" + std::to_string(rotationType) +
              " positionType:" + std::to_string(positionType) + " skinType:" + std::to_string(skinType));
    // The three type numbers are passed on as given; no range is tested here.
    Manager().createBanner_rotationType_positionType_skinType(parent, rotationType, positionType, skinType);
}

void MobilePlatformViews::removeBannerView(const ViewControllerPtr& parent)
{
    Write(__FILE__, __LINE__, "removeBannerView");
    // Removing, hiding and showing go straight to CVBanner with the parent as the only key, while
    // creation goes through Manager(). Pass the same parent that was given to createBannerView.
    CVBanner::removeBannerView(parent);
}

void MobilePlatformViews::hideBannerView(const ViewControllerPtr& parent)
{
    Write(__FILE__, __LINE__, "hideBannerView");
    CVBanner::hideBannerView(parent);
}

void MobilePlatformViews::showBannerView(const ViewControllerPtr& parent)
{
    Write(__FILE__, __LINE__, "showBannerView");
    CVBanner::showBannerView(parent);
}

void MobilePlatformViews::createNoticeView_parameters_parent(const Text& configurationName,
                                                             const Json::Value& parameters,
                                                             const ViewControllerPtr& parent)
{
    Write(__FILE__, __LINE__, ViewEntry("createNoticeView", configurationName, Describe(parameters)));
    // The parent form takes no handler, so no completion entry is written from here for it.
    Manager().createNoticeView_parameters_parent(configurationName, parameters, parent);
}

void MobilePlatformViews::createNoticeView_parameters_viewHandler(const Text& configurationName,
                                                                  const Json::Value& parameters,
                                                                  ViewHandler viewHandler)
{
    Write(__FILE__, __LINE__, ViewEntry("createNoticeView", configurationName, Describe(parameters)) + " viewHandler:");
    // Viewed puts the log entry between the manager and the caller's handler. With the handler
    // given code 5, the log gets "createNoticeView completion:5" and then the handler gets 5.
    Manager().createNoticeView_parameters_popupHandler(
        configurationName, parameters, Viewed(__FILE__, __LINE__, "createNoticeView", std::move(viewHandler)));
}

void MobilePlatformViews::createPopupView_parameters_parent(const Text& configurationName,
                                                            const Json::Value& parameters,
                                                            const ViewControllerPtr& parent)
{
    Write(__FILE__, __LINE__, ViewEntry("createPopupView", configurationName, Describe(parameters)));
    Manager().createPopupView_parameters_parent(configurationName, parameters, parent);
}

void MobilePlatformViews::createPopupView_parameters_viewHandler(const Text& configurationName,
                                                                 const Json::Value& parameters, ViewHandler viewHandler)
{
    // The entry ends in a bare "viewHandler:", which sets it apart in the log from the parent form
    // of the same name.
    Write(__FILE__, __LINE__, ViewEntry("createPopupView", configurationName, Describe(parameters)) + " viewHandler:");
    Manager().createPopupView_parameters_popupHandler(
        configurationName, parameters, Viewed(__FILE__, __LINE__, "createPopupView", std::move(viewHandler)));
}

void MobilePlatformViews::createCouponView_parameters_parent(const Text& configurationName,
                                                             const Json::Value& parameters,
                                                             const ViewControllerPtr& parent)
{
    Write(__FILE__, __LINE__, ViewEntry("createCouponView", configurationName, Describe(parameters)));
    // The entry above is written before the check, so a refused call still leaves a trace. Dropped
    // fits here because this form has no handler to tell. The arguments are captured by copy, so
    // the action does not lean on the caller's references.
    Checked(
        Check::kApiValidated, "createCouponView",
        [configurationName, parameters, parent] {
            Manager().createCouponView_parameters_parent(configurationName, parameters, parent);
        },
        Dropped());
}

void MobilePlatformViews::createCouponView_parameters_viewHandler(const Text& configurationName,
                                                                  const Json::Value& parameters,
                                                                  ViewHandler viewHandler)
{
    Write(__FILE__, __LINE__, ViewEntry("createCouponView", configurationName, Describe(parameters)) + " viewHandler:");
    // Forwarded without Checked; the outcome reaches the caller as a code through the handler. The
    // odd spelling of the manager's method is its real name and has to match.
    Manager().createCouponView_parameters_popupHanlder(
        configurationName, parameters, Viewed(__FILE__, __LINE__, "createCouponView", std::move(viewHandler)));
}

void MobilePlatformViews::createAchievementView_parameters_parent(const Text& configurationName,
                                                                  const Json::Value& parameters,
                                                                  const ViewControllerPtr& parent)
{
    Write(__FILE__, __LINE__, ViewEntry("createAchievementView", configurationName, Describe(parameters)));
    // Same gate as the parent form of the coupon view, with this operation's own name given to
    // Checked.
    Checked(
        Check::kApiValidated, "createAchievementView",
        [configurationName, parameters, parent] {
            Manager().createAchievementView_parameters_parent(configurationName, parameters, parent);
        },
        Dropped());
}

void MobilePlatformViews::createAchievementView_parameters_viewHandler(const Text& configurationName,
                                                                       const Json::Value& parameters,
                                                                       ViewHandler viewHandler)
{
    // The entry's ending is spelled "viewHanlder:" here, unlike in the other operations, so a log
    // search for "viewHandler:" does not find it.
    Write(__FILE__, __LINE__,
          ViewEntry("createAchievementView", configurationName, Describe(parameters)) + " viewHanlder:");
    Manager().createAchievementView_parameters_popupHanlder(
        configurationName, parameters, Viewed(__FILE__, __LINE__, "createAchievementView", std::move(viewHandler)));
}

void MobilePlatformViews::reportAchievement_completionHandler(const Json::Value& achievement, Completion completion)
{
    Write(__FILE__, __LINE__, "reportAchievement:" + Describe(achievement));
    // Viewed does not fit, since the answer is a result and not a code. The wrapper writes the
    // result first, then passes it on unchanged if a completion was given.
    Manager().reportAchievement_completionHandler(
        achievement, [completion = std::move(completion)](const ResultPtr& result) {
            Write(__FILE__, __LINE__, "reportAchievement completionHandler:" + Describe(result));
            if (completion)
                completion(result);
        });
}
