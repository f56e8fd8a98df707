#include "sdk/core/CVDelegate.h"

void CVDelegate::corvaneSettingWithAuthentication(const char* configurationName, const char* /*clientId*/,
                                                  const char* /*clientSecret*/)
{
    m_configurationName = configurationName ? configurationName : "";
}

bool CVDelegate::didFinishLaunchingWithOptions(const void* /*launchOptions*/)
{
    ++m_launchCount;
    return true;
}
