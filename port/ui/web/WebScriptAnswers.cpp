#include "port/ui/web/WebScriptAnswers.h"

#include "port/ui/web/WebNavigator.h"

#include <algorithm>

#include <cctype>

namespace port {
namespace ui {
namespace {

std::string Lowered(const std::string& text)
{
    std::string lowered = text;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Where the opening tag "<body" starts: followed by white space, "/" or ">", so that
// "<bodyguard>" is not taken for it.
size_t OpeningTag(const std::string& lowered)
{
    for (size_t at = lowered.find("<body"); at != std::string::npos; at = lowered.find("<body", at + 1)) {
        const size_t next = at + 5;
        if (next < lowered.size() &&
            (std::isspace(static_cast<unsigned char>(lowered[next])) || lowered[next] == '>' || lowered[next] == '/'))
            return at;
    }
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
    const std::string lowered = Lowered(html);
    const size_t begin = OpeningTag(lowered);
    if (begin == std::string::npos)
        return "";
    const std::string closing = "</body>";
    const size_t end = lowered.rfind(closing);
    if (end == std::string::npos || end < begin)
        return "";
    return html.substr(begin, end + closing.size() - begin);
}

} // namespace ui
} // namespace port
