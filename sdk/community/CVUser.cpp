/*
 * Renders a user as text or log lines and leaves the profile part to CVProfile.
 */
#include "sdk/community/CVUser.h"

#include "port/core/PlatformLog.h"
#include "sdk/community/CVProfile.h"
#include "sdk/core/CVConfiguration.h"

std::shared_ptr<CVUser> CVUser::init()
{
    return std::make_shared<CVUser>();
}

std::string CVUser::description() const
{
    return "<CVUser : userKey(" + m_userKey.value_or("(null)") + "), profile(" +
           (m_profile ? m_profile->description() : "(null)") + ")>";
}

void CVUser::print() const
{
    if (!CVConfiguration::sharedConfiguration()->useLog())
        return;
    port::PlatformLog::Write(("UserKey: " + m_userKey.value_or("(null)")).c_str());
    // The profile tests useLog again for itself. Without a profile, the key line is the only
    // output.
    if (m_profile)
        m_profile->print();
}
