#pragma once
// Text operations on URLs shared by the transfers and the web views: resolving a reference
// against the address it appeared on, the scheme, and a form fit for log lines.
// Contract: any thread.

#include <string>

namespace port {

class UrlText {
  public:
    // The absolute URL of `reference` (absolute or relative) read on the page at `base`;
    // "" when either does not parse.
    static std::string Resolve(const std::string& base, const std::string& reference);
    // The scheme in lower case ("https"), "" when the text has none.
    static std::string Scheme(const std::string& url);
    // The URL without its query and fragment, which may carry keys and tokens.
    static std::string WithoutQuery(const std::string& url);
    // The host as written and the path without query and fragment ("/" when the URL has
    // none after its host); "" for a text that is not an absolute URL.
    static std::string Host(const std::string& url);
    static std::string Path(const std::string& url);
};

} // namespace port
