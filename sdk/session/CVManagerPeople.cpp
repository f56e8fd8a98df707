// CVManager's people half: the user model's conversions, user queries, channel actions and
// messages, buddies, the web-view overlays and the navigation-bar pictures, each forwarded
// to the area that owns it.
#include "sdk/session/CVManager.h"
#include "sdk/session/CVSessionBuddies.h"
#include "sdk/session/CVSessionImages.h"
#include "sdk/session/CVSessionMessages.h"
#include "sdk/session/CVSessionUserConversions.h"
#include "sdk/session/CVSessionUsers.h"
#include "sdk/session/CVSessionViews.h"

// The area object is used without a null test, as in the other forwards through a member below, so
// these objects must exist before the calls are made.
std::shared_ptr<CVUser> CVManager::getConvertedKakaoUser(const Json::Value& kakaoUser) const
{
    return m_conversions->getConvertedKakaoUser(kakaoUser);
}

// The whole list arrives as one JSON value. The result is a plain list, so its type cannot tell
// absent input from an empty list.
CVUserList CVManager::getConvertedKakaoUserList(const Json::Value& kakaoUsers) const
{
    return m_conversions->getConvertedKakaoUserList(kakaoUsers);
}

// Takes the channel user by reference, so there has to be one; the list form below accepts an
// unset list instead.
std::shared_ptr<CVUser> CVManager::getConvertedFacebookUser(const CVChannelUser& channelUser) const
{
    return m_conversions->getConvertedFacebookUser(channelUser);
}

// An optional list goes in and a plain one comes out, so the caller must check its own input if
// the difference between unset and empty matters.
CVUserList CVManager::getConvertedFacebookUserList(const std::optional<CVChannelUserList>& channelUsers) const
{
    return m_conversions->getConvertedFacebookUserList(channelUsers);
}

// Returns a reference, not a new pointer. A caller that keeps the user beyond the life of the
// pointer referred to must copy the shared pointer.
const std::shared_ptr<CVUser>& CVManager::getConvertedCorvaneUser(const std::shared_ptr<CVUser>& user) const
{
    return m_conversions->getConvertedCorvaneUser(user);
}

// Also returns a reference, here to an optional list, so unset stays distinct from empty. Copy it
// before keeping it, as the reference does not extend the list's life.
const std::optional<CVUserList>& CVManager::getConvertedCorvaneUserList(const std::optional<CVUserList>& users) const
{
    return m_conversions->getConvertedCorvaneUserList(users);
}

// The completion is taken by value and moved on, which avoids another copy. It must not be used
// here after the forward; the same holds for the other callbacks moved in these methods.
void CVManager::getUser(UserCompletion completion)
{
    m_users->getUser(std::move(completion));
}

void CVManager::getCorvaneUser(UserCompletion completion)
{
    m_users->getCorvaneUser(std::move(completion));
}

// Neither the type nor the values are checked here; an unknown type or an empty list reaches the
// users area as given.
void CVManager::getUserList_params_completion(int32_t type, const std::vector<std::string>& values,
                                              UserListCompletion completion)
{
    m_users->getUserList_params_completion(type, values, std::move(completion));
}

// The channel code comes first and may be unset, in which case it is passed on unset; no default
// is filled in here.
void CVManager::getChannelUserList_channelUserKeyList_completion(const Text& channelCode,
                                                                 const std::vector<std::string>& channelUserKeys,
                                                                 ChannelUserListCompletion completion)
{
    m_users->getChannelUserList_channelUserKeyList_completion(channelCode, channelUserKeys, std::move(completion));
}

// The order is the reverse of the list call above: user key first, then channel code. Both have
// the same type, so swapped arguments would still compile.
void CVManager::getChannelUser_channelCode_completion(const Text& channelUserKey, const Text& channelCode,
                                                      ChannelUserCompletion completion)
{
    m_users->getChannelUser_channelCode_completion(channelUserKey, channelCode, std::move(completion));
}

// Takes neither key nor channel code, and answers with a KakaoDictionaryCompletion instead of a
// ChannelUserCompletion.
void CVManager::getChannelUser(KakaoDictionaryCompletion completion)
{
    m_users->getChannelUser(std::move(completion));
}

void CVManager::getInviteListFromPhoneBook(EntriesCompletion completion)
{
    m_users->getInviteListFromPhoneBook(std::move(completion));
}

// The last resort of sendMessage_completion, which passes ready-made JSON text as the message and
// a null object. User key and message share a type, so their order needs care.
void CVManager::sendTalk_message_object_completion(const Text& userKey, const Text& message, const Json::Value& object,
                                                   Completion completion)
{
    m_users->sendTalk_message_object_completion(userKey, message, object, std::move(completion));
}

// Carries the Kakao and Facebook forms built by sendMessage_completion, which names the channel
// explicitly each time. Parameters and extra are both JSON values, so the compiler would not
// notice them being swapped.
void CVManager::execute_parameters_extra_channelCode_completion(int32_t type, const Json::Value& parameters,
                                                                const Json::Value& extra, const Text& channelCode,
                                                                ErrorCompletion completion)
{
    m_messages->execute_parameters_extra_channelCode_completion(type, parameters, extra, channelCode,
                                                                std::move(completion));
}

// Takes the same argument types as the call above except for the completion, which is a
// ValueCompletion. The two are therefore not interchangeable for a caller that expects an
// ErrorCompletion.
void CVManager::execute_parameters_extraInfos_channelCode_completion(int32_t type, const Json::Value& parameters,
                                                                     const Json::Value& extraInfos,
                                                                     const Text& channelCode,
                                                                     ValueCompletion completion)
{
    m_messages->execute_parameters_extraInfos_channelCode_completion(type, parameters, extraInfos, channelCode,
                                                                     std::move(completion));
}

void CVManager::sendMessage_completion(const CVMessage& message, ErrorCompletion completion)
{
    m_messages->sendMessage_completion(message, std::move(completion));
}

void CVManager::storyPost_completion(const Json::Value& parameters, ErrorCompletion completion)
{
    m_messages->storyPost_completion(parameters, std::move(completion));
}

// Answers through a BuddyListCompletion, whereas getBuddyList further down uses a
// UserListCompletion, so a handler written for one may not fit the other.
void CVManager::getBuddies(BuddyListCompletion completion)
{
    m_buddies->getBuddies(std::move(completion));
}

void CVManager::getCorvaneBuddies(BuddyListCompletion completion)
{
    m_buddies->getCorvaneBuddies(std::move(completion));
}

// The channel code may be unset and is passed on that way; the form below takes no code and has a
// different completion type.
void CVManager::getChannelBuddyList_completion(const Text& channelCode, ChannelBuddiesCompletion completion)
{
    m_buddies->getChannelBuddyList_completion(channelCode, std::move(completion));
}

void CVManager::getChannelBuddyList(KakaoDictionaryCompletion completion)
{
    m_buddies->getChannelBuddyList(std::move(completion));
}

void CVManager::addBuddyOnContacts(Completion completion)
{
    m_buddies->addBuddyOnContacts(std::move(completion));
}

// Needs a channel code argument, which may be unset, while the contacts form above takes only the
// completion.
void CVManager::addBuddyOnChannel_completion(const Text& channelCode, Completion completion)
{
    m_buddies->addBuddyOnChannel_completion(channelCode, std::move(completion));
}

// getUserLinkedState does not come through here; it asks the community object for its count
// directly.
void CVManager::getBuddyCount(CountCompletion completion)
{
    m_buddies->getBuddyCount(std::move(completion));
}

// Uses a KeysCompletion, unlike the neighbouring list calls, which use a UserListCompletion.
void CVManager::getPlayBuddyList(KeysCompletion completion)
{
    m_buddies->getPlayBuddyList(std::move(completion));
}

void CVManager::getBlockBuddyList(UserListCompletion completion)
{
    m_buddies->getBlockBuddyList(std::move(completion));
}

void CVManager::getBuddyList(UserListCompletion completion)
{
    m_buddies->getBuddyList(std::move(completion));
}

void CVManager::getDeletedBuddyList(UserListCompletion completion)
{
    m_buddies->getDeletedBuddyList(std::move(completion));
}

// The key is a plain string and cannot be unset; an empty one is forwarded unchecked. Adding
// answers with a ValueCompletion, while deleting answers with a FlagCompletion.
void CVManager::addBuddy_completion(const std::string& userKey, ValueCompletion completion)
{
    m_buddies->addBuddy_completion(userKey, std::move(completion));
}

void CVManager::deleteBuddy_completion(const std::string& userKey, FlagCompletion completion)
{
    m_buddies->deleteBuddy_completion(userKey, std::move(completion));
}

// Blocking follows the same pattern as adding and deleting a buddy: a ValueCompletion for the add
// and a FlagCompletion for the delete.
void CVManager::addBlockBuddy_completion(const std::string& userKey, ValueCompletion completion)
{
    m_buddies->addBlockBuddy_completion(userKey, std::move(completion));
}

void CVManager::deleteBlockBuddy_completion(const std::string& userKey, FlagCompletion completion)
{
    m_buddies->deleteBlockBuddy_completion(userKey, std::move(completion));
}

// Takes a service code, not a buddy's user key, and the code may be unset. The call below is the
// one that needs a user key.
void CVManager::getPlayGamesOfBuddy_completion(const Text& serviceCode, ValueCompletion completion)
{
    m_buddies->getPlayGamesOfBuddy_completion(serviceCode, std::move(completion));
}

void CVManager::getLastLoginOfBuddy_completion(const std::string& userKey, ValueCompletion completion)
{
    m_buddies->getLastLoginOfBuddy_completion(userKey, std::move(completion));
}

// One call serves both directions: true and false are forwarded alike, with the same completion.
void CVManager::setActivate_completion(bool activate, Completion completion)
{
    m_buddies->setActivate_completion(activate, std::move(completion));
}

// The one buddy call here that returns its answer directly instead of through a completion. The
// map is shared, so a change made through the pointer is seen by every other holder of it.
std::shared_ptr<std::map<std::string, std::string>> CVManager::getBuddiesPhoneNumber()
{
    return m_buddies->getBuddiesPhoneNumber();
}

void CVManager::reportAchievement_completionHandler(const Json::Value& parameters, Completion completion)
{
    m_views->reportAchievement_completionHandler(parameters, std::move(completion));
}

// Takes no completion or handler, so the caller is told nothing through this call. The three types
// are plain integers in the order rotation, position, skin, and a mix-up would compile.
void CVManager::createBanner_rotationType_positionType_skinType(const ViewControllerPtr& parent, int32_t rotationType,
                                                                int32_t positionType, int32_t skinType)
{
    m_views->createBanner_rotationType_positionType_skinType(parent, rotationType, positionType, skinType);
}

// The notice, popup, coupon and achievement views each come in three forms: with a parent, with a
// handler, or with both and a completion flag. This form has no handler, so it offers no callback.
void CVManager::createNoticeView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                   const ViewControllerPtr& parent)
{
    m_views->createNoticeView_parameters_parent(configurationName, parameters, parent);
}

// Takes no parent controller; the views area receives only the name, the parameters and the
// handler.
void CVManager::createNoticeView_parameters_popupHandler(const Text& configurationName, const Json::Value& parameters,
                                                         ViewHandler handler)
{
    m_views->createNoticeView_parameters_popupHandler(configurationName, parameters, std::move(handler));
}

// The fullest form. The flag is an int rather than a bool and is passed on unchanged, so values
// other than 0 and 1 also get through.
void CVManager::createNoticeView_parameters_parent_isCompletion_popupHandler(const Text& configurationName,
                                                                             const Json::Value& parameters,
                                                                             const ViewControllerPtr& parent,
                                                                             int isCompletion, ViewHandler handler)
{
    m_views->createNoticeView_parameters_parent_isCompletion_popupHandler(configurationName, parameters, parent,
                                                                          isCompletion, std::move(handler));
}

void CVManager::createPopupView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                  const ViewControllerPtr& parent)
{
    m_views->createPopupView_parameters_parent(configurationName, parameters, parent);
}

// The handler is moved on, so it belongs to the views area after this call.
void CVManager::createPopupView_parameters_popupHandler(const Text& configurationName, const Json::Value& parameters,
                                                        ViewHandler handler)
{
    m_views->createPopupView_parameters_popupHandler(configurationName, parameters, std::move(handler));
}

void CVManager::createPopupView_parameters_parent_isCompletion_popupHandler(const Text& configurationName,
                                                                            const Json::Value& parameters,
                                                                            const ViewControllerPtr& parent,
                                                                            int isCompletion, ViewHandler handler)
{
    m_views->createPopupView_parameters_parent_isCompletion_popupHandler(configurationName, parameters, parent,
                                                                         isCompletion, std::move(handler));
}

void CVManager::createCouponView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                   const ViewControllerPtr& parent)
{
    m_views->createCouponView_parameters_parent(configurationName, parameters, parent);
}

// The spelling "popupHanlder" is part of the name both here and in the views area, so a rename has
// to change both along with the callers.
void CVManager::createCouponView_parameters_popupHanlder(const Text& configurationName, const Json::Value& parameters,
                                                         ViewHandler handler)
{
    m_views->createCouponView_parameters_popupHanlder(configurationName, parameters, std::move(handler));
}

void CVManager::createCouponView_parameters_parent_isCompletion_popupHanlder(const Text& configurationName,
                                                                             const Json::Value& parameters,
                                                                             const ViewControllerPtr& parent,
                                                                             int isCompletion, ViewHandler handler)
{
    m_views->createCouponView_parameters_parent_isCompletion_popupHanlder(configurationName, parameters, parent,
                                                                          isCompletion, std::move(handler));
}

void CVManager::createAchievementView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                        const ViewControllerPtr& parent)
{
    m_views->createAchievementView_parameters_parent(configurationName, parameters, parent);
}

void CVManager::createAchievementView_parameters_popupHanlder(const Text& configurationName,
                                                              const Json::Value& parameters, ViewHandler handler)
{
    m_views->createAchievementView_parameters_popupHanlder(configurationName, parameters, std::move(handler));
}

// Combines parent, flag and handler as the other full forms do, and shares its spelling with the
// coupon calls.
void CVManager::createAchievementView_parameters_parent_isCompletion_popupHanlder(const Text& configurationName,
                                                                                  const Json::Value& parameters,
                                                                                  const ViewControllerPtr& parent,
                                                                                  int isCompletion, ViewHandler handler)
{
    m_views->createAchievementView_parameters_parent_isCompletion_popupHanlder(configurationName, parameters, parent,
                                                                               isCompletion, std::move(handler));
}

// Works on the same images object that getImageData reads. It returns nothing, so a caller gets no
// sign of the outcome from this call.
void CVManager::makeImageData()
{
    m_images->makeImageData();
}

// An unset result is distinct from a set but empty vector, so test the optional before using the
// bytes. This method does not call makeImageData itself.
std::optional<std::vector<uint8_t>> CVManager::getImageData(const std::string& name) const
{
    return m_images->getImageData(name);
}

// Goes through the class and not through the images member, so it does not need that object to
// exist. The optional result keeps an unset answer apart from a decoded but empty one.
std::optional<std::vector<uint8_t>> CVManager::decodeBase64(const std::string& text)
{
    return CVSessionImages::decodeBase64(text);
}
