#pragma once
// Loopback pages for the web views, served through FakePublisher's scripted routes (each
// queued answer serves one request, on any of its host names).

#include "tests/support/net/FakeReplyOptions.h"

#include <string>
#include <vector>

namespace testsupport {

class FakePublisher;

class WebPages {
  public:
    // The small page's colours (RGB) and its link's address as written.
    static constexpr int kNoteRed = 51, kNoteGreen = 102, kNoteBlue = 204;
    static constexpr int kLinkRed = 0, kLinkGreen = 0, kLinkBlue = 238;
    static constexpr const char* kLink = "/next?from=notice";

    // A heading, a paragraph on a coloured background (a block the width of the page) and
    // a link, on a white page without margins.
    static std::string SmallPage();

    static void Serve(FakePublisher& publisher, const std::string& path, const std::string& html,
                      const FakeReplyOptions& options = {});
    // One answer after `delayMs`.
    static void ServeSlow(FakePublisher& publisher, const std::string& path, const std::string& html, int delayMs);

    struct Hop {
        std::string path;
        // The absolute address the hop's 302 sends to.
        std::string location;
        std::vector<std::string> setCookies;
    };
    // Each hop answers a 302 with its cookies; `finalPath` then serves `html`.
    static void ServeRedirectChain(FakePublisher& publisher, const std::vector<Hop>& hops, const std::string& finalPath,
                                   const std::string& html);
};

} // namespace testsupport
