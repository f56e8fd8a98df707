#include "engine/platform/system/VtXmlText.h"

#include <tinyxml.h>

#include <vector>

namespace {
constexpr size_t kTerminatorBytes = 8;
}

void VtXmlText_Parse(TiXmlDocument* document, const std::string& text)
{
    std::vector<char> padded(text.begin(), text.end());
    padded.resize(padded.size() + kTerminatorBytes, '\0');
    document->Parse(padded.data(), nullptr, TIXML_ENCODING_UNKNOWN);
}
