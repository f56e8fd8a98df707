/*
 * Walks a template once, copying plain characters and replacing each conversion with the next
 * argument. The kinds must agree, and one mismatch rejects the whole result, so a half-filled text
 * is never returned.
 */
#include "game/foundation/text/TextFormat.h"

#include "engine/platform/system/VtDebug.h"

#include <cstring>

namespace {

// The conversion starting at `text` (just after a '%'), with its length; Kind is meaningless
// when the length is 0 (not an accepted conversion).
struct Conversion {
    size_t length;
    TextFormat::Arg::Kind kind;
};

Conversion ReadConversion(const char* text)
{
    if (text[0] == 'd')
        return {1, TextFormat::Arg::Kind::Int};
    if (text[0] == 's')
        return {1, TextFormat::Arg::Kind::Text};
    if (std::strncmp(text, "lld", 3) == 0)
        return {3, TextFormat::Arg::Kind::Int64};
    // Length 0 marks anything else, including a percent sign at the very end, where the text here
    // is just the terminating zero.
    return {0, TextFormat::Arg::Kind::Int};
}

} // namespace

std::string TextFormat::Arg::ToText() const
{
    return m_kind == Kind::Text ? m_text : std::to_string(m_number);
}

std::string TextFormat::Fill(const char* templateText, std::initializer_list<Arg> args)
{
    const std::string text = templateText ? templateText : "";
    std::string filled;
    if (TryFill(text, args, &filled))
        return filled;
    VtDebug_Log("TextFormat : a template does not match its %zu argument(s); shown unformatted", args.size());
    return text;
}

bool TextFormat::TryFill(const std::string& templateText, std::initializer_list<Arg> args, std::string* out)
{
    const Arg* next = args.begin();
    const char* text = templateText.c_str();
    for (size_t i = 0; i < templateText.size(); ++i) {
        if (text[i] != '%') {
            out->push_back(text[i]);
            continue;
        }
        if (text[i + 1] == '%') {
            out->push_back('%');
            ++i;
            continue;
        }
        const Conversion conversion = ReadConversion(text + i + 1);
        if (conversion.length == 0 || next == args.end() || next->GetKind() != conversion.kind)
            return false;
        // The argument is appended as it is and not scanned again, so percent signs inside it are
        // harmless to the walk.
        out->append(next->ToText());
        ++next;
        // Lands on the conversion's last character; the loop's own increment then steps past it.
        i += conversion.length;
    }
    // Arguments left over are a mismatch too.
    return next == args.end();
}
