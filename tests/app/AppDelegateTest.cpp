/*
 * Drives a launched app through application events and checks what follows from them: whether the
 * view has a display link, which calls the client recorders hold and what the first scene was
 * told. Each test launches its own app and sends events through its host.
 */
#include "app/VantrelView.h"
#include "engine/scene/VtSceneEvent.h"
#include "port/app/AppEvent.h"
#include "port/app/Application.h"
#include "port/clients/AdAttributionClient.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/FacebookClient.h"
#include "port/core/Settings.h"
#include "tests/support/app/LaunchedApp.h"

#include <gtest/gtest.h>

namespace {

using port::AppEvent;
using testsupport::LaunchedApp;

TEST(AppEvents, BecomingActiveReportsToTheClientsAndRestartsFrames)
{
    LaunchedApp launched;
    launched.Frame();
    port::Settings::Set("facebook_app_id", "1234567");
    launched.host.SendAppEvent(AppEvent::WillResignActive);
    launched.host.SendAppEvent(AppEvent::DidBecomeActive);

    EXPECT_TRUE(launched.app.View()->HasDisplayLink());
    // The whole list is compared in order, so the resign just before must add no call of its own.
    EXPECT_EQ((std::vector<std::string>{"publishInstall 1234567", "handleDidBecomeActive"}),
              port::FacebookClient::Recorder().Calls());
    // The attribution client's "open" is checked only after the queued main-thread tasks have run.
    launched.host.RunPendingMainTasks();
    EXPECT_EQ(std::vector<std::string>{"open"}, port::AdAttributionClient::Recorder().Calls());
    EXPECT_EQ(1, launched.log.Count("First", VtSceneEvent_Type_DidBecomeActive));
}

TEST(AppEvents, TheDisplayLinkFollowsTheApplicationsState)
{
    struct Step {
        AppEvent event;
        bool linked;
    };
    // One app takes the steps in turn, so order matters: the link is back at WillEnterForeground,
    // before DidBecomeActive.
    const Step steps[] = {
        {AppEvent::WillResignActive, false},   {AppEvent::DidEnterBackground, false},
        {AppEvent::WillEnterForeground, true}, {AppEvent::DidBecomeActive, true},
        {AppEvent::DidEnterBackground, false}, {AppEvent::WillTerminate, false},
    };
    LaunchedApp launched;
    int step = 0;
    for (const Step& s : steps) {
        launched.host.SendAppEvent(s.event);
        EXPECT_EQ(s.linked, launched.app.View()->HasDisplayLink()) << "step " << step++;
    }
    // WillTerminate was the last step, so its "close" must be the newest call.
    EXPECT_EQ("close", port::FacebookClient::Recorder().Calls().back());
}

TEST(AppEvents, AnOpenedUrlGoesToTheFacebookSession)
{
    LaunchedApp launched;
    EXPECT_FALSE(port::Application::sharedApplication().openURL("fb1234567://authorize"));
    EXPECT_EQ(std::vector<std::string>{"handleOpenURL fb1234567://authorize"},
              port::FacebookClient::Recorder().Calls());
}

} // namespace
