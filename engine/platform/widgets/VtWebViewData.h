#pragma once
// What a web view hands its listener with a load event: the page's URL and its body
// text, the length counted in UTF-16 code units.

#include <cstdint>
#include <string>

struct VtWebViewData {
    std::string URL;
    int32_t bodyLength = 0;
    std::string body;
};
