/*
 * Checks the fake HTTP server that other tests rely on, by sending it requests through an
 * HttpProbe and reading back the probe's statuses and the server's own lists. The text builders
 * for the connection list and XML replies are checked without any network.
 */
#include "tests/support/net/FakeServer.h"

#include "tests/support/net/HttpProbe.h"
#include "tests/support/net/XmlReply.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

namespace {

// The probe reports the 404 as status 3.
TEST(FakeServer, UnscriptedPathsAnswer404AndAreListed)
{
    testsupport::FakeServer server;
    testsupport::HttpProbe probe;
    ASSERT_TRUE(probe.Get(server.BaseUrl() + "/nowhere.txt"));
    EXPECT_EQ((std::vector<int>{3}), probe.Statuses());
    EXPECT_EQ((std::vector<std::string>{"GET /nowhere.txt"}), server.Unexpected());
}

// A refused connection gives status 3 as well, just like a 404, so the empty request list is what
// proves that the server never saw the request.
TEST(FakeServer, StopRefusesLaterConnections)
{
    testsupport::FakeServer server;
    server.ServeFile("/file", "x");
    server.Stop();
    testsupport::HttpProbe probe;
    ASSERT_TRUE(probe.Get(server.BaseUrl() + "/file"));
    EXPECT_EQ((std::vector<int>{3}), probe.Statuses());
    EXPECT_TRUE(server.Requests().empty());
}

TEST(FakeServer, RawRoutesAnswerFirst)
{
    testsupport::FakeServer server;
    server.Handle("GET", "/service/ping", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("pong", "text/plain");
    });
    testsupport::HttpProbe probe;
    ASSERT_TRUE(probe.Get(server.BaseUrl() + "/service/ping"));
    EXPECT_EQ("pong", probe.Bytes());
    ASSERT_TRUE(server.WaitForRequests(1, testsupport::kWaitLimitSeconds));
    EXPECT_TRUE(server.Unexpected().empty());
}

// Both builders must escape their values: & becomes &amp; and < becomes &lt;.
TEST(FakeServer, ConnectionListNamesEachBaseAsAProtocolZeroEntry)
{
    EXPECT_EQ("<server><serverflag>1</serverflag>"
              "<data><protocol>0</protocol><dns>http://h/gs/?a=1&amp;b</dns><port>0</port></data></server>",
              testsupport::FakeServer::ConnectionTxt({"http://h/gs/?a=1&b"}, 1));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><server><row><id>&lt;3</id></row></server>",
              testsupport::XmlReply().Row("row", {{"id", "<3"}}).Document());
}

} // namespace
