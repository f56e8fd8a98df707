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

// The paths come from the options screen's own address function, so a page the game opens but the
// world does not serve fails here.
TEST_F(LocalWorld, ServesEveryHelpPageTheOptionsScreenOpens)
{
    ASSERT_NE(nullptr, m_world) << m_error;
    const std::string site = Publisher().HelpSiteUrl();
    // Set before any address is asked for: the loop expects each one to start with this world's
    // base URL.
    port::Settings::Set("help_site_url", site);
    // Titles stand in page order, one per index. Too many fail to compile, while too few leave
    // null pointers that the heading check would append to a string.
    const char* titles[SceneLobbyLayerOption::kHelpPages] = {"Frequently asked questions", "Customer support",
                                                             "Game guide", "Terms of service", "Privacy policy"};
    for (int page = 0; page < SceneLobbyLayerOption::kHelpPages; ++page) {
        const std::string address = SceneLobbyLayerOption::HelpPageAddress(page);
        SCOPED_TRACE(address);
        // A result of 0 from rfind at position 0 means "starts with". It has to hold before the
        // base URL is cut off below, which leaves a path with its leading slash.
        ASSERT_EQ(0u, address.rfind(m_world->BaseUrl() + "/", 0));
        httplib::Result reply = Get(address.substr(m_world->BaseUrl().size()));
        ASSERT_TRUE(reply);
        ASSERT_EQ(200, reply->status);
        // Only the start is compared, so a charset may follow the type.
        EXPECT_EQ(0u, reply->get_header_value("Content-Type").rfind("text/html", 0));
        EXPECT_NE(std::string::npos, reply->body.find(std::string("<h2>") + titles[page] + "</h2>"));
        testsupport::WebPageRun run(address, reply->body);
        EXPECT_GT(run.LayOut({568, 320}).height, 0);
        EXPECT_FALSE(run.Failed());
    }
}

// Every page in the language the web view names, whole in the game's web view; the language the
// header ranks highest of those the site has, English when it names none of them.
TEST_F(LocalWorld, ServesEachHelpPageInTheLanguageTheWebViewNames)
{
    ASSERT_NE(nullptr, m_world) << m_error;
    const std::string site = Publisher().HelpSiteUrl();
    port::Settings::Set("help_site_url", site);
    // A language without a q weighs 1, so "en;q=0.5, IT-it" gives Italian though English comes
    // first, and case and region do not matter. With "fr;q=0, es, en;q=0.2" French is ruled out
    // and Spanish is not offered, which leaves English. An unreadable weight, as in "de;q=zero",
    // does not select German.
    const struct {
        const char* acceptLanguage;
        const char* faqTitle;
        const char* guideTitle;
    } cases[] = {
        {"fr", "Questions fréquentes", "Guide du jeu"},
        {"de-DE,de;q=0.9,en;q=0.8", "Häufige Fragen", "Spielanleitung"},
        {"en;q=0.5, IT-it", "Domande frequenti", "Guida del gioco"},
        {"fr;q=0, es, en;q=0.2", "Frequently asked questions", "Game guide"},
        {"es, pt-BR", "Frequently asked questions", "Game guide"},
        {"de;q=zero", "Frequently asked questions", "Game guide"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.acceptLanguage);
        for (int page = 0; page < SceneLobbyLayerOption::kHelpPages; ++page) {
            const std::string address = SceneLobbyLayerOption::HelpPageAddress(page);
            httplib::Client client("127.0.0.1", m_world->Port());
            httplib::Result reply =
                client.Get(address.substr(m_world->BaseUrl().size()).c_str(), {{"Accept-Language", c.acceptLanguage}});
            ASSERT_TRUE(reply) << address;
            ASSERT_EQ(200, reply->status) << address;
            testsupport::WebPageRun run(address, reply->body);
            EXPECT_GT(run.LayOut({568, 320}).height, 0) << address;
            EXPECT_FALSE(run.Failed()) << address;
            // Only pages 0 and 2 have their titles in the table; the others are checked for status
            // and layout alone.
            const char* title = page == 0 ? c.faqTitle : page == 2 ? c.guideTitle : nullptr;
            if (title)
                EXPECT_NE(std::string::npos, reply->body.find(std::string("<h2>") + title + "</h2>")) << address;
        }
    }
}

TEST_F(LocalWorld, AnswersOtherHelpPathsNotFound)
{
    ASSERT_NE(nullptr, m_world) << m_error;
    const std::string root = localworld::HelpSite::kRoot;
    // The bare root, a folder, a page with a further segment and a path climbing out of the root.
    for (const std::string& path : {root + "/", root + "/policy/", root + "/main.asp/x", root + "/../main.asp"}) {
        httplib::Result reply = Get(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(404, reply->status) << path;
    }
}

} // namespace
