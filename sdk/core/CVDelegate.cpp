/*
 * Connects the game's delegate to the SDK's proxy, which it reaches through the shared CVManager.
 * Settings are handed straight to the proxy, and at launch the proxy does its work before it takes
 * over as the application's delegate.
 */
#include "sdk/core/CVDelegate.h"

#include "sdk/core/CVAppDelegate.h"
#include "sdk/session/CVManager.h"

using port::AppDelegateEvent;

void CVDelegate::corvaneSettingWithAuthentication_clientID_clientSecret(const Text& configurationName,
                                                                        const Text& clientId, const Text& clientSecret)
{
    CVManager::sharedInstance().cvAppDelegate()->corvaneSettingWithAuthentication_clientID_clientSecret(
        configurationName, clientId, clientSecret);
}

bool CVDelegate::implements(AppDelegateEvent event) const
{
    switch (event) {
    case AppDelegateEvent::DidFinishLaunchingWithOptions:
    case AppDelegateEvent::DidBecomeActive:
    case AppDelegateEvent::DidReceiveRemoteNotification:
    case AppDelegateEvent::DidRegisterForRemoteNotifications:
    case AppDelegateEvent::DidFailToRegisterForRemoteNotifications:
    case AppDelegateEvent::HandleOpenURL:
    case AppDelegateEvent::OpenURL:
        return true;
    default:
        return false;
    }
}

bool CVDelegate::application_didFinishLaunchingWithOptions(port::Application& application, const Json::Value& options)
{
    CVManager& manager = CVManager::sharedInstance();
    // No delegate is kept until changeDelegate() has run, so this test limits the launch work to
    // the first pass. Calling changeDelegate() earlier would make the test fail and skip that
    // work.
    if (!manager.delegate())
        manager.cvAppDelegate()->application_didFinishLaunchingWithOptions(application, options);
    manager.changeDelegate();
    return true;
}
