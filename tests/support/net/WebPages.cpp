/*
 * Queues scripted GET answers on a FakePublisher. The helpers fill in the reply options and go
 * through Serve, which queues one answer, so a page that is loaded twice has to be queued twice.
 */
#include "tests/support/net/WebPages.h"

#include "tests/support/net/publisher/FakePublisher.h"

namespace testsupport {

std::string WebPages::SmallPage()
{
    // The note's background is kNoteRed, kNoteGreen and kNoteBlue in hex (33 = 51, 66 = 102, cc =
    // 204) and the href is kLink, so they change together. The link gets no colour here: kLinkBlue
    // relies on the browser's default.
    return "<html><head><title>Notice</title><style>"
           "body { margin: 0; background-color: #ffffff; }"
           "h1 { margin: 0; padding: 8px; font-size: 32px; color: #000000; }"
           "p { margin: 0; padding: 8px; }"
           "p.note { height: 64px; background-color: #3366cc; color: #ffffff; }"
           "</style></head>"
           "<body><h1>Notice</h1>"
           "<p class=\"note\">Event until Sunday</p>"
           "<p><a href=\"/next?from=notice\">Read more</a></p>"
           "</body></html>";
}

void WebPages::Serve(FakePublisher& publisher, const std::string& path, const std::string& html,
                     const FakeReplyOptions& options)
{
    publisher.QueueReply("GET", path, html, options);
}

void WebPages::ServeSlow(FakePublisher& publisher, const std::string& path, const std::string& html, int delayMs)
{
    FakeReplyOptions slow;
    slow.headerDelayMs = delayMs;
    Serve(publisher, path, html, slow);
}

void WebPages::ServeRedirectChain(FakePublisher& publisher, const std::vector<Hop>& hops, const std::string& finalPath,
                                  const std::string& html)
{
    // Two hops queue three answers. A hop's location is not compared with the next path, so the
    // caller must make them line up.
    for (const Hop& hop : hops) {
        FakeReplyOptions redirect;
        redirect.status = 302;
        redirect.location = hop.location;
        redirect.setCookies = hop.setCookies;
        Serve(publisher, hop.path, "", redirect);
    }
    Serve(publisher, finalPath, html);
}

} // namespace testsupport
