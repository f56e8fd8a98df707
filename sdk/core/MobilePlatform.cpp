// The public interface: each operation goes to the class of its area.
#include "sdk/core/MobilePlatform.h"

#include "sdk/core/MobilePlatformAccount.h"
#include "sdk/core/MobilePlatformCommunity.h"
#include "sdk/core/MobilePlatformPush.h"
#include "sdk/core/MobilePlatformSupport.h"
#include "sdk/core/MobilePlatformViews.h"

#include <utility>

// The completion is taken by value and moved on, so this layer does not copy the callable or what
// it captured. After the move the parameter must not be called or tested here; the same holds for
// each forwarder below that takes a completion or a view handler.
void MobilePlatform::initialize_pushRegistrationId_completion(const std::string& configurationName,
                                                              const Text& pushRegistrationId, Completion completion)
{
    MobilePlatformAccount::initialize_pushRegistrationId_completion(configurationName, pushRegistrationId,
                                                                    std::move(completion));
}

// Goes to its own account method instead of calling the form above with an empty identifier. A
// change made in the form above therefore does not reach this one, and both need editing if
// start-up gains a step at this level.
void MobilePlatform::initialize_completion(const std::string& configurationName, Completion completion)
{
    MobilePlatformAccount::initialize_completion(configurationName, std::move(completion));
}

// An empty completion is not tested for here. Moving an empty std::function is legal, so it
// arrives below still empty, and the check before calling it belongs there.
void MobilePlatform::signUp(TextCompletion completion)
{
    MobilePlatformAccount::signUp(std::move(completion));
}

// The completion may run after this call has returned, so a lambda passed in must not capture the
// caller's locals by reference.
void MobilePlatform::signIn(TextCompletion completion)
{
    MobilePlatformAccount::signIn(std::move(completion));
}

// The channel is forwarded untouched: no value and an empty text remain two different inputs, and
// no list of known channels is consulted at this level.
void MobilePlatform::signIn_completion(const Text& channel, TextCompletion completion)
{
    MobilePlatformAccount::signIn_completion(channel, std::move(completion));
}

void MobilePlatform::persistedSignIn(TextCompletion completion)
{
    MobilePlatformAccount::persistedSignIn(std::move(completion));
}

// There is nothing to reset here on sign-out, because this class caches no session value:
// isSigned, getUserKey and the other getters ask the account class afresh at each call.
void MobilePlatform::signOut_completion(const Text& option, Completion completion)
{
    MobilePlatformAccount::signOut_completion(option, std::move(completion));
}

void MobilePlatform::disconnectFromChannel_completionHandler(const Text& channel, Completion completion)
{
    MobilePlatformAccount::disconnectFromChannel_completionHandler(channel, std::move(completion));
}

void MobilePlatform::withDraw(Completion completion)
{
    MobilePlatformAccount::withDraw(std::move(completion));
}

// No new identifier is passed in, and the password, phone number and nickname operations that
// follow are alike in this. The new value has to be obtained below this layer; the caller supplies
// only the completion.
void MobilePlatform::modifyId(Completion completion)
{
    MobilePlatformAccount::modifyId(std::move(completion));
}

void MobilePlatform::modifyPassword(Completion completion)
{
    MobilePlatformAccount::modifyPassword(std::move(completion));
}

void MobilePlatform::modifyPhoneNumber(Completion completion)
{
    MobilePlatformAccount::modifyPhoneNumber(std::move(completion));
}

void MobilePlatform::setNickname(Completion completion)
{
    MobilePlatformAccount::setNickname(std::move(completion));
}

// Takes no completion and returns nothing, as does showStipulation, so the caller gets no signal
// from either call that the page opened, failed or was closed.
void MobilePlatform::showPolicy()
{
    MobilePlatformAccount::showPolicy();
}

void MobilePlatform::showStipulation()
{
    MobilePlatformAccount::showStipulation();
}

void MobilePlatform::clearKeychainData(Completion completion)
{
    MobilePlatformAccount::clearKeychainData(std::move(completion));
}

// Shares its name with the argument-free getter further down, and the argument alone picks the
// overload. Passing nullptr still selects this one, since std::function can be built from it.
void MobilePlatform::getUserToken(TextCompletion completion)
{
    MobilePlatformAccount::getUserToken(std::move(completion));
}

void MobilePlatform::getPinId(TextCompletion completion)
{
    MobilePlatformAccount::getPinId(std::move(completion));
}

// Returned by value, so the caller owns its own JSON tree and may edit it without changing
// anything the SDK holds.
Json::Value MobilePlatform::getVersions()
{
    return MobilePlatformAccount::getVersions();
}

// The optional must be tested before it is dereferenced; reading an empty one is undefined
// behaviour. The same goes for the user key, token and pin id getters.
MobilePlatform::Text MobilePlatform::getCountryCode()
{
    return MobilePlatformAccount::getCountryCode();
}

// The answer holds for the moment of the call only. Sign-in and sign-out finish later through
// their completions, so code running in a completion should ask again instead of reusing an
// earlier answer.
bool MobilePlatform::isSigned()
{
    return MobilePlatformAccount::isSigned();
}

MobilePlatform::Text MobilePlatform::getUserKey()
{
    return MobilePlatformAccount::getUserKey();
}

// Carries no result object, so a missing token comes without a reason. The completion form
// delivers a result beside the text and suits callers that must report why.
MobilePlatform::Text MobilePlatform::getUserToken()
{
    return MobilePlatformAccount::getUserToken();
}

// With two overloads of this name, taking the method's address needs a target type or a cast to
// say which one is meant; getUserToken has the same condition.
MobilePlatform::Text MobilePlatform::getPinId()
{
    return MobilePlatformAccount::getPinId();
}

// The three numbers share one type, so swapping them compiles without complaint. A call with 1, 2,
// 3 means rotation 1, position 2 and skin 3; none is range-checked here.
void MobilePlatform::createBannerView_rotationType_positionType_skinType(const ViewControllerPtr& parent,
                                                                         int32_t rotationType, int32_t positionType,
                                                                         int32_t skinType)
{
    MobilePlatformViews::createBannerView_rotationType_positionType_skinType(parent, rotationType, positionType,
                                                                             skinType);
}

// Creating a banner returns no handle, so removing, hiding and showing name it by its parent
// alone. A caller has to keep hold of the view controller it passed at creation. The pointer goes
// on by reference, without taking a share of ownership here.
void MobilePlatform::removeBannerView(const ViewControllerPtr& parent)
{
    MobilePlatformViews::removeBannerView(parent);
}

void MobilePlatform::hideBannerView(const ViewControllerPtr& parent)
{
    MobilePlatformViews::hideBannerView(parent);
}

void MobilePlatform::showBannerView(const ViewControllerPtr& parent)
{
    MobilePlatformViews::showBannerView(parent);
}

// The notice, popup, coupon and achievement views each come in two forms. This one names a parent
// and gets no code back; the viewHandler form gets a code through its handler but names no parent.
void MobilePlatform::createNoticeView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                        const ViewControllerPtr& parent)
{
    MobilePlatformViews::createNoticeView_parameters_parent(configurationName, parameters, parent);
}

// The configuration name is optional here, whereas start-up demands a plain string. A missing name
// is passed on as missing, not replaced by a default at this level.
void MobilePlatform::createNoticeView_parameters_viewHandler(const Text& configurationName,
                                                             const Json::Value& parameters, ViewHandler viewHandler)
{
    MobilePlatformViews::createNoticeView_parameters_viewHandler(configurationName, parameters, std::move(viewHandler));
}

void MobilePlatform::createPopupView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                       const ViewControllerPtr& parent)
{
    MobilePlatformViews::createPopupView_parameters_parent(configurationName, parameters, parent);
}

// The parameters travel by const reference and are not copied or checked here. A null JSON value
// and an empty object therefore stay distinct for the views class.
void MobilePlatform::createPopupView_parameters_viewHandler(const Text& configurationName,
                                                            const Json::Value& parameters, ViewHandler viewHandler)
{
    MobilePlatformViews::createPopupView_parameters_viewHandler(configurationName, parameters, std::move(viewHandler));
}

void MobilePlatform::createCouponView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                        const ViewControllerPtr& parent)
{
    MobilePlatformViews::createCouponView_parameters_parent(configurationName, parameters, parent);
}

void MobilePlatform::createCouponView_parameters_viewHandler(const Text& configurationName,
                                                             const Json::Value& parameters, ViewHandler viewHandler)
{
    MobilePlatformViews::createCouponView_parameters_viewHandler(configurationName, parameters, std::move(viewHandler));
}

void MobilePlatform::createAchievementView_parameters_parent(const Text& configurationName,
                                                             const Json::Value& parameters,
                                                             const ViewControllerPtr& parent)
{
    MobilePlatformViews::createAchievementView_parameters_parent(configurationName, parameters, parent);
}

void MobilePlatform::createAchievementView_parameters_viewHandler(const Text& configurationName,
                                                                  const Json::Value& parameters,
                                                                  ViewHandler viewHandler)
{
    MobilePlatformViews::createAchievementView_parameters_viewHandler(configurationName, parameters,
                                                                      std::move(viewHandler));
}

// Independent of the two achievement views above: no parent and no configuration name are
// involved, although the same views class handles it.
void MobilePlatform::reportAchievement_completionHandler(const Json::Value& achievement, Completion completion)
{
    MobilePlatformViews::reportAchievement_completionHandler(achievement, std::move(completion));
}

// The flag comes only through the completion, unlike isSigned, which returns its answer directly,
// so a caller cannot branch on it in the next statement.
void MobilePlatform::getPushNotification(FlagCompletion completion)
{
    MobilePlatformPush::getPushNotification(std::move(completion));
}

// One method serves both directions: false takes the same path as true, and there is no separate
// call for switching off.
void MobilePlatform::enablePushNotification_completion(bool enable, Completion completion)
{
    MobilePlatformPush::enablePushNotification_completion(enable, std::move(completion));
}

// Takes a payload the caller has already assembled and forwards it whole; the method after this
// one takes the recipients and text as separate arguments instead.
void MobilePlatform::sendPush_completion(const Json::Value& payload, Completion completion)
{
    MobilePlatformPush::sendPush_completion(payload, std::move(completion));
}

// The key list is an optional around a vector, so no list and an empty list are different inputs.
// Flattening the first into the second here would lose the distinction on which the missing-keys
// answer depends.
void MobilePlatform::sendPushWithUserKeyArray_message_extraInfos_completion(
    const std::optional<std::vector<std::string>>& userKeys, const Text& message, const Json::Value& extraInfos,
    Completion completion)
{
    MobilePlatformPush::sendPushWithUserKeyArray_message_extraInfos_completion(userKeys, message, extraInfos,
                                                                               std::move(completion));
}

void MobilePlatform::access(AccessCompletion completion)
{
    MobilePlatformPush::access(std::move(completion));
}

void MobilePlatform::getUser(UserCompletion completion)
{
    MobilePlatformCommunity::getUser(std::move(completion));
}

// Passes no search type; that choice is left to the community class, so it should not be repeated
// here as a default for the form below.
void MobilePlatform::getUserList_completion(const std::vector<std::string>& values, UserListCompletion completion)
{
    MobilePlatformCommunity::getUserList_completion(values, std::move(completion));
}

void MobilePlatform::getUserList_params_completion(int32_t type, const std::vector<std::string>& values,
                                                   UserListCompletion completion)
{
    MobilePlatformCommunity::getUserList_params_completion(type, values, std::move(completion));
}

// The key list is a plain vector, so an absent list cannot be expressed, unlike the push
// recipients. An empty one is not answered early here; it goes down with the completion like any
// other.
void MobilePlatform::getChannelUserList_userKeyList_completion(const Text& channelCode,
                                                               const std::vector<std::string>& channelUserKeys,
                                                               ChannelUserListCompletion completion)
{
    MobilePlatformCommunity::getChannelUserList_userKeyList_completion(channelCode, channelUserKeys,
                                                                       std::move(completion));
}

void MobilePlatform::getChannelUser_completion(const Text& channelCode, ChannelUserCompletion completion)
{
    MobilePlatformCommunity::getChannelUser_completion(channelCode, std::move(completion));
}

// Not a shorthand for the form above: besides lacking a channel code it takes a different
// completion type, so a caller cannot switch between the two without changing its callback. The
// getChannelBuddyList pair differs in the same way.
void MobilePlatform::getChannelUser(DictionaryCompletion completion)
{
    MobilePlatformCommunity::getChannelUser(std::move(completion));
}

void MobilePlatform::getBuddyList(BuddyListCompletion completion)
{
    MobilePlatformCommunity::getBuddyList(std::move(completion));
}

void MobilePlatform::addBuddyFromContacts(Completion completion)
{
    MobilePlatformCommunity::addBuddyFromContacts(std::move(completion));
}

void MobilePlatform::getChannelBuddyList_completion(const Text& channelCode, ChannelBuddiesCompletion completion)
{
    MobilePlatformCommunity::getChannelBuddyList_completion(channelCode, std::move(completion));
}

void MobilePlatform::getChannelBuddyList(DictionaryCompletion completion)
{
    MobilePlatformCommunity::getChannelBuddyList(std::move(completion));
}

void MobilePlatform::addBuddyFromChannel_completion(const Text& channelCode, Completion completion)
{
    MobilePlatformCommunity::addBuddyFromChannel_completion(channelCode, std::move(completion));
}

// Here both forms take the same completion type, and only the channel code sets them apart.
void MobilePlatform::addBuddyFromChannel(Completion completion)
{
    MobilePlatformCommunity::addBuddyFromChannel(std::move(completion));
}

// Almost the same name as the next method; the completion type is the real difference, an
// ErrorCompletion here and a ValueCompletion there. In both, the two JSON arguments sit side by
// side with one type, so exchanging them would compile unnoticed.
void MobilePlatform::execute_parameters_extra_channelCode_completion(int32_t type, const Json::Value& parameters,
                                                                     const Json::Value& extra, const Text& channelCode,
                                                                     ErrorCompletion completion)
{
    MobilePlatformCommunity::execute_parameters_extra_channelCode_completion(type, parameters, extra, channelCode,
                                                                             std::move(completion));
}

void MobilePlatform::execute_parameters_extraInfos_channelCode_completion(int32_t type, const Json::Value& parameters,
                                                                          const Json::Value& extraInfos,
                                                                          const Text& channelCode,
                                                                          ValueCompletion completion)
{
    MobilePlatformCommunity::execute_parameters_extraInfos_channelCode_completion(type, parameters, extraInfos,
                                                                                  channelCode, std::move(completion));
}

// User key and message are both optional texts in adjacent places, so the compiler will not catch
// them being swapped.
void MobilePlatform::sendMessage_message_object_completion(const Text& userKey, const Text& message,
                                                           const Json::Value& object, Completion completion)
{
    MobilePlatformCommunity::sendMessage_message_object_completion(userKey, message, object, std::move(completion));
}

void MobilePlatform::getInviteList(EntriesCompletion completion)
{
    MobilePlatformCommunity::getInviteList(std::move(completion));
}

void MobilePlatform::getUserLinkedState(LinkedStateCompletion completion)
{
    MobilePlatformCommunity::getUserLinkedState(std::move(completion));
}

void MobilePlatform::setUser_completion(int32_t type, Completion completion)
{
    MobilePlatformCommunity::setUser_completion(type, std::move(completion));
}

// There is no completion and no return value, so the caller cannot learn from this call whether
// the record was accepted. The record's fields are not checked here either.
void MobilePlatform::sendGameLog(const Json::Value& record)
{
    MobilePlatformSupport::sendGameLog(record);
}

// Needs a plain string, as showReview_completion does, so a caller holding an optional name must
// settle the missing case before calling.
void MobilePlatform::showConsult_completion(const std::string& configurationName, Completion completion)
{
    MobilePlatformSupport::showConsult_completion(configurationName, std::move(completion));
}

void MobilePlatform::showReview_completion(const std::string& configurationName, Completion completion)
{
    MobilePlatformSupport::showReview_completion(configurationName, std::move(completion));
}
