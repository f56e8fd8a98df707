/*
 * Keeps the one bridge object and forwards its calls to the platform half, which exists from the
 * first Initialize on. Texts are copied into optional strings on the way there, and outcomes come
 * back through SystemCallback. Own-profile records are kept until the bridge is deleted, so a
 * pointer from MyInfo_Get outlives the arrival of a newer profile.
 */
#include "game/social/bridges/VtFacebook.h"

#include "engine/ios/VtFacebookIOS.h"
#include "engine/platform/system/VtDebug.h"
#include "game/social/bridges/VtFacebookFriend.h"

#include <optional>
#include <string>

namespace {

// Keeps null apart from an empty text: null gives nullopt, "" gives a string that is present but
// empty.
std::optional<std::string> TextOf(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

std::unique_ptr<VtFacebook>& TheFacebook()
{
    static std::unique_ptr<VtFacebook> instance;
    return instance;
}

} // namespace

VtFacebook* VtFacebook::GetInstance()
{
    std::unique_ptr<VtFacebook>& instance = TheFacebook();
    // The constructor is private, so make_unique could not be used here.
    if (!instance)
        instance.reset(new VtFacebook());
    return instance.get();
}

void VtFacebook::DeleteInstance()
{
    TheFacebook().reset();
}

VtFacebook::VtFacebook() = default;

// Defined here, where VtFacebookIOS and VtFacebookFriend are complete types, as the unique_ptr
// members need for deleting them.
VtFacebook::~VtFacebook() = default;

void VtFacebook::Initialize()
{
    if (!m_platform)
        m_platform = std::make_unique<VtFacebookIOS>();
    else
        m_platform->requestInit();
}

void VtFacebook::SystemCallback(int event, int flag, void* data)
{
    if (m_listener)
        m_listener->OnEvent(static_cast<VtFacebookEvent>(event), flag, data);
    else if (m_callback)
        m_callback(event, flag, data);
}

void VtFacebook::LogIn()
{
    if (m_platform)
        m_platform->LogIn();
}

void VtFacebook::LogOut()
{
    if (m_platform)
        m_platform->LogOut();
}

bool VtFacebook::IsLogin() const
{
    return m_platform && m_platform->isLogin();
}

void VtFacebook::FacebookMyInfoGet()
{
    if (!m_platform) {
        VtDebug_Log("Facebook object is not yet initialized!!");
        return;
    }
    if (!m_platform->isLogin()) {
        VtDebug_Log("Facebook not login.");
        return;
    }
    m_platform->FacebookMyInfoGet();
}

void VtFacebook::FriendsUpdate()
{
    if (m_platform)
        m_platform->friendsUpdate();
}

void VtFacebook::PostToMeWithMessage(const char* message, const char* caption, const char* description,
                                     const char* imageLink, const char* linkUrl)
{
    if (m_platform)
        m_platform->postToMeWithMessage(TextOf(message), TextOf(caption), TextOf(description), TextOf(imageLink),
                                        TextOf(linkUrl));
}

void VtFacebook::RequestToFriend(const char* title, const char* message, const VtFacebookFriend* friendInfo)
{
    if (m_platform && friendInfo)
        m_platform->requestToFriend(TextOf(title), TextOf(message), *friendInfo);
}

void VtFacebook::MyInfo_Set(const char* uid, const char* name, const char* pictureUrl)
{
    auto profile = std::make_unique<VtFacebookFriend>();
    profile->SetUid(uid);
    profile->SetName(name);
    profile->SetPictureUrl(pictureUrl);
    // The address is taken before the move empties the pointer. The record itself stays where it
    // is on the heap when the vector grows: after two calls both records exist and m_myInfo points
    // to the second.
    m_myInfo = profile.get();
    m_profiles.push_back(std::move(profile));
}
