/*
 * Creates channel-user records and renders them as text, either as one string or field by field to
 * the platform log.
 */
#include "sdk/community/CVChannelUser.h"

#include "port/core/PlatformLog.h"
#include "sdk/community/CVProfile.h"
#include "sdk/core/CVConfiguration.h"

std::shared_ptr<CVChannelUser> CVChannelUser::init()
{
    return std::make_shared<CVChannelUser>();
}

// The keys start as present but empty text, so a new record shows nothing between the parentheses
// where an absent key shows "(null)".
CVChannelUser::CVChannelUser() : m_userKey(""), m_channelUserKey(""), m_profile(std::make_shared<CVProfile>()) {}

std::string CVChannelUser::description() const
{
    return "<CVChannelUser : userKey(" + m_userKey.value_or("(null)") + "), channelUserKey(" +
           m_channelUserKey.value_or("(null)") + "), profile(" + (m_profile ? m_profile->description() : "(null)") +
           ")>";
}

void CVChannelUser::print() const
{
    // This test holds back the profile's lines as well, since they are printed from here.
    if (!CVConfiguration::sharedConfiguration()->useLog())
        return;
    port::PlatformLog::Write(("UserKey: " + m_userKey.value_or("(null)")).c_str());
    port::PlatformLog::Write(("ChannelUserKey: " + m_channelUserKey.value_or("(null)")).c_str());
    // setProfile() accepts null, so the profile is tested here and in description().
    if (m_profile)
        m_profile->print();
}
