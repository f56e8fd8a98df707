/*
 * Serves fixed HTML pages from tables compiled into the program. One route takes the paths below
 * the root; its handler cuts the root off, chooses a language from the request header and asks
 * Page for the text. Page searches the translated table first and the English one second, and
 * renders the row it finds on each call. Pages goes through the same lookup, so both give
 * identical text for a path and language.
 */
#include "tools/local_world/publisher/HelpSite.h"

#include "tools/local_world/publisher/HelpTranslations.h"
#include "tools/local_world/publisher/PageLanguage.h"
#include "tools/local_world/publisher/PublisherPages.h"
#include "tools/local_world/server/WorldListener.h"

#include <httplib.h>

namespace localworld {
namespace {

constexpr int kNotFound = 404;

// These rows are both the fallback text and the list of paths that Pages walks, so a page that
// exists only in a translation would be missing from Pages. Each path starts with the slash that
// follows the root. The bodies are finished HTML, so a literal "<" or "&" in the text has to be
// written as an entity.
const HelpPage kPages[] = {
    {"/main.asp", "Frequently asked questions",
     "<p><b>Where is my progress kept?</b> In the local world on this computer: its database in the game's home "
     "folder keeps your account, stages, items and currencies, so closing the game loses nothing.</p>\n"
     "<p><b>Why can I not play a stage?</b> A stage opens when the one before it is cleared, and each stage costs "
     "souls. Souls come back over time, up to your maximum.</p>\n"
     "<p><b>How do I get blue and leaf?</b> Battles give blue; leaf comes from the shop. Both buy items.</p>\n"
     "<p><b>Can I keep my account on another computer?</b> No: a guest account lives in this world only.</p>\n"},
    {"/consult.asp", "Customer support",
     "<p>This is a local sample world: no support staff reads messages sent from here, and no one else can see "
     "your account.</p>\n"
     "<p>If something goes wrong, close the game and start it again; the world keeps what it accepted. The "
     "world's own log, printed where it was started, names each request it refused and why.</p>\n"},
    {"/guide.asp", "Game guide",
     "<p>Glimmerfolk is a side-view action RPG. Lead your hero and your army units through the stages of the "
     "world map; clear a stage to open the next.</p>\n"
     "<p>The sample campaign has two worlds. Three stars on every stage of the first world open its hard mode, "
     "with tougher battles and better rewards.</p>\n"
     "<p>DEFENCE, in the lobby, opens once stage 4 of the first world is cleared: hold your base against the "
     "enemy waves until the time bar runs out. 1 VS 1 fights other players and needs an account: a guest is "
     "asked to sign up first.</p>\n"
     "<p>Each stage costs souls, which come back over time. Battles give experience, blue and items. Equip "
     "items, upgrade them with blue, or sell those you do not need. Leaf, the shop's other currency, buys "
     "special items and pets.</p>\n"},
    {"/policy/terms_of_service.asp", "Terms of service",
     "<p>Glimmerfolk's sample game is played against a local world that runs on this computer only. It is "
     "offered for trying the game, as it is, with no warranty.</p>\n"
     "<p>Purchases in the shop go through a stand-in of the store: no money is charged, and the currencies and "
     "items have no value outside this world.</p>\n"},
    {"/policy/privacy_policy.asp", "Privacy policy",
     "<p>The game talks only to the local world on this computer (127.0.0.1). The world stores your account, "
     "progress and purchase records in its database in the game's home folder, readable by your user "
     "alone.</p>\n"
     "<p>Nothing is sent to anyone else: no analytics, no advertising, no other server.</p>\n"},
};

// The title is used twice, for the document and for the heading, and the body is joined in without
// escaping.
std::string Render(const HelpPage& page)
{
    return PublisherPages::Document(page.title, "<div style=\"margin:8px\">\n<h2>" + std::string(page.title) +
                                                    "</h2>\n" + page.body + "</div>\n");
}

} // namespace

void HelpSite::AddRoutes(httplib::Server& plain)
{
    // The pattern needs the slash after the root, so "/help" alone does not match. For
    // "/help/guide.asp" the five characters of the root are cut off and "/guide.asp" is looked up.
    // The handler captures nothing, so it depends on no object's lifetime.
    plain.Get(std::string(kRoot) + "/.*", [](const httplib::Request& request, httplib::Response& response) {
        const std::string page = Page(request.path.substr(std::string(kRoot).size()),
                                      PageLanguage::FromAcceptLanguage(request.get_header_value("Accept-Language")));
        if (page.empty()) {
            WorldListener::Answer(response, kNotFound, "not found");
            return;
        }
        response.set_content(page, "text/html; charset=utf-8");
    });
}

// The result has one entry per English row, in that order; a page with no translation comes back
// in English.
std::vector<std::string> HelpSite::Pages(const std::string& language)
{
    std::vector<std::string> pages;
    for (const HelpPage& page : kPages)
        pages.push_back(Page(page.path, language));
    return pages;
}

std::string HelpSite::Page(const std::string& path, const std::string& language)
{
    // The list is empty for English and for an unknown language, so the search goes straight on to
    // the English rows.
    for (const HelpPage& page : HelpTranslations::In(language)) {
        if (path == page.path)
            return Render(page);
    }
    for (const HelpPage& page : kPages) {
        if (path == page.path)
            return Render(page);
    }
    // The empty string is what the route handler turns into the 404 answer.
    return std::string();
}

} // namespace localworld
