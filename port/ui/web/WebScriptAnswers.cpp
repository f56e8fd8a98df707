#include "port/ui/web/WebScriptAnswers.h"

#include "port/ui/web/WebNavigator.h"

#include <cctype>

namespace port {
namespace ui {
namespace {

// Whether `text` holds the lower-case `tag` at `at`, in any case.
bool HasTagAt(const std::string& text, size_t at, const char* tag)
{
    for (size_t i = 0; tag[i] != '\0'; ++i)
        if (at + i >= text.size() || std::tolower(static_cast<unsigned char>(text[at + i])) != tag[i])
            return false;
    return true;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Where the opening tag "<body" starts, in any case: followed by white space, "/" or ">",
// so that "<bodyguard>" is not taken for it. The page is searched in place, not copied: it
// may be megabytes.
size_t OpeningTag(const std::string& html)
{
    for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        const size_t next = at + 5;
        if (HasTagAt(html, at, "<body") && next < html.size() &&
            (std::isspace(static_cast<unsigned char>(html[next])) || html[next] == '>' || html[next] == '/'))
            return at;
    }
    return std::string::npos;
}

// Where the last closing tag "</body>" starts, in any case.
size_t ClosingTag(const std::string& html)
{
    for (size_t at = html.rfind('<'); at != std::string::npos;
         at = at == 0 ? std::string::npos : html.rfind('<', at - 1))
        if (HasTagAt(html, at, "</body>"))
            return at;
    return std::string::npos;
}

} // namespace

std::string WebScriptAnswers::Answer(const std::string& script, const WebNavigator& navigation)
{
    const std::string asked = Trimmed(script);
    if (asked == "document.readyState") {
        if (navigation.IsLoading())
            return "loading";
        return navigation.Page() ? "complete" : "";
    }
    if (asked == "document.body.outerHTML")
        return navigation.Page() ? BodyElement(navigation.Page()->content) : "";
    m_asked.push_back(script);
    auto found = m_answers.find(script);
    return found != m_answers.end() ? found->second : "";
}

void WebScriptAnswers::SetAnswer(const std::string& script, const std::string& answer)
{
    m_answers[script] = answer;
}

std::string WebScriptAnswers::BodyElement(const std::string& html)
{
    const size_t begin = OpeningTag(html);
    if (begin == std::string::npos)
        return "";
    constexpr size_t kClosingTagBytes = 7;
    const size_t end = ClosingTag(html);
    if (end == std::string::npos || end < begin)
        return "";
    return html.substr(begin, end + kClosingTagBytes - begin);
}

} // namespace ui
} // namespace port
