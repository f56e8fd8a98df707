// The help site the world serves: every page the options screen opens, readable in the game's
// web view, and nothing else under its root.

#include "tools/local_world/publisher/HelpSite.h"

#include "game/lobby/screens/SceneLobbyLayerOption.h"
#include "port/core/Settings.h"
#include "tests/support/app/standins/WebPageRun.h"
#include "tests/tools/local_world/LocalWorld.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

namespace {

using localworldtest::LocalWorld;

TEST_F(LocalWorld, ServesEveryHelpPageTheOptionsScreenOpens)
{
    ASSERT_NE(nullptr, m_world) << m_error;
    const std::string site = Publisher().HelpSiteUrl();
    port::Settings::Set("help_site_url", site);
    const char* titles[SceneLobbyLayerOption::kHelpPages] = {"Frequently asked questions", "Customer support",
                                                             "Game guide", "Terms of service", "Privacy policy"};
    for (int page = 0; page < SceneLobbyLayerOption::kHelpPages; ++page) {
        const std::string address = SceneLobbyLayerOption::HelpPageAddress(page);
        SCOPED_TRACE(address);
        ASSERT_EQ(0u, address.rfind(m_world->BaseUrl() + "/", 0));
        httplib::Result reply = Get(address.substr(m_world->BaseUrl().size()));
        ASSERT_TRUE(reply);
        ASSERT_EQ(200, reply->status);
        EXPECT_EQ(0u, reply->get_header_value("Content-Type").rfind("text/html", 0));
        EXPECT_NE(std::string::npos, reply->body.find(std::string("<h2>") + titles[page] + "</h2>"));
        testsupport::WebPageRun run(address, reply->body);
        EXPECT_GT(run.LayOut({568, 320}).height, 0);
        EXPECT_FALSE(run.Failed());
    }
}

TEST_F(LocalWorld, AnswersOtherHelpPathsNotFound)
{
    ASSERT_NE(nullptr, m_world) << m_error;
    const std::string root = localworld::HelpSite::kRoot;
    for (const std::string& path : {root + "/", root + "/policy/", root + "/main.asp/x", root + "/../main.asp"}) {
        httplib::Result reply = Get(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(404, reply->status) << path;
    }
}

} // namespace
