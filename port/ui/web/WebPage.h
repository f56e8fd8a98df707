#pragma once
// One fetched page (or image) as the web views keep it: the address it ended on after
// redirects, the final status and the bytes of the body as sent.

#include <string>

namespace port {
namespace ui {

struct WebPage {
    std::string url;
    long status = 0;
    std::string content;
};

} // namespace ui
} // namespace port
