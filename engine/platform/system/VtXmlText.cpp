/*
 * Checks the nesting of the text first, then hands TinyXML a zero-padded copy; either way the
 * outcome is left in the caller's document.
 */
#include "engine/platform/system/VtXmlText.h"

#include "engine/platform/system/VtXmlNesting.h"
#include "port/core/JsonText.h"
#include "port/core/PlatformLog.h"

#include <tinyxml.h>

#include <vector>

namespace {
constexpr size_t kTerminatorBytes = 8;
}

void VtXmlText_Parse(TiXmlDocument* document, const std::string& text)
{
    if (!VtXmlNesting::NestsWithinLimit(text)) {
        port::PlatformLog::Write(("VtXmlText : a document nested deeper than " +
                                  std::to_string(port::JsonText::kMaxDepth) + " levels is refused")
                                     .c_str());
        document->Clear();
        // TinyXML keeps the first error it is given, so an older one must be cleared before
        // SetError can take effect.
        document->ClearError();
        document->SetError(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return;
    }
    std::vector<char> padded(text.begin(), text.end());
    padded.resize(padded.size() + kTerminatorBytes, '\0');
    document->Parse(padded.data(), nullptr, TIXML_ENCODING_UNKNOWN);
}
