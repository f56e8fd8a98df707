/*
 * Calls two clients and compares the traces they leave: their recorders keep the arguments, while
 * the log gets the call name without them.
 */
#include "port/clients/CallRecorder.h"

#include "port/clients/CrashReportClient.h"
#include "port/clients/FacebookClient.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(ClientStandIns, RecordArgumentsButLogOnlyTheCallNames)
{
    testsupport::LogCapture log;
    port::CrashReportClient::Enable("secret-app-id");
    port::FacebookClient::PublishInstall("fb-id");
    EXPECT_FALSE(port::FacebookClient::ActiveSessionHandleOpenUrl("fb123://authorize"));

    // The complete lists are compared, so an additional call fails the test as well.
    EXPECT_EQ(std::vector<std::string>{"enable secret-app-id"}, port::CrashReportClient::Recorder().Calls());
    EXPECT_EQ((std::vector<std::string>{"publishInstall fb-id", "handleOpenURL fb123://authorize"}),
              port::FacebookClient::Recorder().Calls());
    EXPECT_TRUE(log.Contains("CrashReportClient : enable"));
    // Ids passed by the caller must stay out of the log.
    EXPECT_FALSE(log.Contains("secret-app-id"));
    EXPECT_FALSE(log.Contains("fb-id"));
}

} // namespace
