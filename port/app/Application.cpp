/*
 * Passes platform events on to the current delegate through one shared application object. Driver
 * events, opened URLs and the outcome of a notification registration each become one delegate
 * call, and each path checks for a missing delegate first.
 */
#include "port/app/Application.h"

#include "port/app/ApplicationDelegate.h"
#include "port/app/RemoteNotifications.h"

namespace port {

Application& Application::sharedApplication()
{
    static Application application;
    return application;
}

void Application::registerForRemoteNotificationTypes(int types)
{
    RemoteNotifications::RegisterForRemoteNotificationTypes(types);
    // The callbacks read m_delegate when they run, so a delegate replaced or removed in the
    // meantime is respected. Capturing this works because the application is a static object.
    RemoteNotifications::Register(
        [this](const std::string& token) {
            if (m_delegate)
                m_delegate->application_didRegisterForRemoteNotificationsWithDeviceToken(*this, token);
        },
        [this](const std::string& error) {
            if (m_delegate)
                m_delegate->application_didFailToRegisterForRemoteNotificationsWithError(*this, error);
        });
}

void Application::deliverAppEvent(AppEvent event)
{
    if (!m_delegate)
        return;
    switch (event) {
    case AppEvent::WillResignActive:
        m_delegate->applicationWillResignActive(*this);
        break;
    case AppEvent::DidEnterBackground:
        m_delegate->applicationDidEnterBackground(*this);
        break;
    case AppEvent::WillEnterForeground:
        m_delegate->applicationWillEnterForeground(*this);
        break;
    case AppEvent::DidBecomeActive:
        m_delegate->applicationDidBecomeActive(*this);
        break;
    case AppEvent::WillTerminate:
        m_delegate->applicationWillTerminate(*this);
        break;
    }
}

// The delegate gets no source application (nullopt) and a null annotation, since only the URL is
// known here.
bool Application::openURL(const std::string& url)
{
    return m_delegate &&
           m_delegate->application_openURL_sourceApplication_annotation(*this, url, std::nullopt, Json::Value());
}

} // namespace port
