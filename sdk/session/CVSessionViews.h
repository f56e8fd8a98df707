/*
 * Declares the calls that put up the banner, notice, popup, coupon and achievement overlays and
 * the one that reports an achievement. Apart from the banner, each view comes in three forms: one
 * given a parent screen, one given a handler, and one given both together with an isCompletion
 * value. Those forms take the configuration name with the call, while the report relies on the
 * name stored by setConfigurationName, so that name has to be set before a report. The object
 * works on a manager and a session state that it refers to but does not own.
 */
#pragma once
// The dispatcher's web-view overlays on the game's behalf (banner, notice, popup, coupon and
// achievement views) and the achievement report, with the configuration the SDK was
// started with.

#include "sdk/session/CVManager.h"

class CVSessionViews {
  public:
    using Text = CVManager::Text;
    using Completion = CVManager::Completion;
    using ViewHandler = CVManager::ViewHandler;
    using ViewControllerPtr = CVManager::ViewControllerPtr;

    CVSessionViews(CVManager& manager, CVSessionState& state);
    // The configuration the SDK was started with, which the achievement report uses.
    void setConfigurationName(const Text& name) { m_configurationName = name; }

    // Takes no configuration name, unlike the notice, popup, coupon and achievement views:
    // m_configurationName is used instead, so a call made before setConfigurationName finds no
    // name there.
    void reportAchievement_completionHandler(const Json::Value& parameters, Completion completion);
    // The three integers follow one another with the same type, so the compiler does not notice
    // swapped arguments; the order is rotation, position, skin.
    void createBanner_rotationType_positionType_skinType(const ViewControllerPtr& parent, int32_t rotationType,
                                                         int32_t positionType, int32_t skinType);
    void createNoticeView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                            const ViewControllerPtr& parent);
    void createNoticeView_parameters_popupHandler(const Text& configurationName, const Json::Value& parameters,
                                                  ViewHandler handler);
    // isCompletion is an int rather than a bool and sits between the parent and the handler, in
    // this form only.
    void createNoticeView_parameters_parent_isCompletion_popupHandler(const Text& configurationName,
                                                                      const Json::Value& parameters,
                                                                      const ViewControllerPtr& parent, int isCompletion,
                                                                      ViewHandler handler);
    void createPopupView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                           const ViewControllerPtr& parent);
    void createPopupView_parameters_popupHandler(const Text& configurationName, const Json::Value& parameters,
                                                 ViewHandler handler);
    void createPopupView_parameters_parent_isCompletion_popupHandler(const Text& configurationName,
                                                                     const Json::Value& parameters,
                                                                     const ViewControllerPtr& parent, int isCompletion,
                                                                     ViewHandler handler);
    void createCouponView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                            const ViewControllerPtr& parent);
    void createCouponView_parameters_popupHanlder(const Text& configurationName, const Json::Value& parameters,
                                                  ViewHandler handler);
    void createCouponView_parameters_parent_isCompletion_popupHanlder(const Text& configurationName,
                                                                      const Json::Value& parameters,
                                                                      const ViewControllerPtr& parent, int isCompletion,
                                                                      ViewHandler handler);
    void createAchievementView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                 const ViewControllerPtr& parent);
    void createAchievementView_parameters_popupHanlder(const Text& configurationName, const Json::Value& parameters,
                                                       ViewHandler handler);
    void createAchievementView_parameters_parent_isCompletion_popupHanlder(const Text& configurationName,
                                                                           const Json::Value& parameters,
                                                                           const ViewControllerPtr& parent,
                                                                           int isCompletion, ViewHandler handler);

  private:
    // Both members are references bound in the constructor: the manager and the state must outlive
    // this object, and the class has neither a default constructor nor assignment.
    CVManager& m_manager;
    CVSessionState& m_state;
    Text m_configurationName;
};
