/*
 * Writes one line feed for each carriage return and skips a line feed directly after it, so CR LF
 * CR becomes two line feeds.
 */
#include "game/foundation/text/LineEnds.h"

std::string LineEnds_ToLineFeeds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out.push_back(text[i]);
            continue;
        }
        out.push_back('\n');
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
}
