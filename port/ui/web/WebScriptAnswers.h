#pragma once
// What a web view answers to scripts, with no script engine: "document.readyState" is
// "loading" while a load is pending and "complete" once a page has finished ("" before);
// "document.body.outerHTML" is the shown page's body element as written, from "<body" to
// "</body>" inclusive ("" without one). Every other script is kept, in order, and answered
// from a table of answers (default ""). Page scripts never run.

#include <map>
#include <string>
#include <vector>

namespace port {
namespace ui {

class WebNavigator;

class WebScriptAnswers {
  public:
    std::string Answer(const std::string& script, const WebNavigator& navigation);
    // The scripts answered from the table, oldest first.
    const std::vector<std::string>& Asked() const { return m_asked; }
    void SetAnswer(const std::string& script, const std::string& answer);

    // The body element of an HTML text as written; "" without one.
    static std::string BodyElement(const std::string& html);

  private:
    std::vector<std::string> m_asked;
    std::map<std::string, std::string> m_answers;
};

} // namespace ui
} // namespace port
