/*
 * Writes a linked state as one line of text; a fresh object reads buddyCount(0), userKey() and NO
 * for each flag.
 */
#include "sdk/session/CVUserLinkedState.h"

namespace {

const char* YesNo(bool flag)
{
    return flag ? "YES" : "NO";
}

} // namespace

std::string CVUserLinkedState::description() const
{
    return "<CVUserLinkedState : buddyCount(" + std::to_string(m_buddyCount) + "), userKey(" + m_cn +
           "), isEmailIdSetting(" + YesNo(m_isEmailIdSetting) + "), isFacebookIdSetting(" +
           YesNo(m_isFacebookIdSetting) + "), isMobileNumberSetting(" + YesNo(m_isMobileNumberSetting) + ")>";
}
