#pragma once
// A web-view delegate for tests. It records each call as one line: "should <type> <url>",
// "start", "finish <request url>", "fail <code>"; refuses the addresses listed in
// `refused`; runs `onShouldStart` inside should-start; and notes a call that arrives while
// another of its calls runs (a nested callback).

#include "port/ui/web/WebViewDelegate.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

class RecordingWebDelegate : public port::ui::WebViewDelegate {
  public:
    using Hook = std::function<void(port::ui::WebView& view, const std::string& url, port::ui::WebNavigationType type)>;

    bool ShouldStartLoad(port::ui::WebView& view, const std::string& url, port::ui::WebNavigationType type) override;
    void DidStartLoad(port::ui::WebView& view) override;
    void DidFinishLoad(port::ui::WebView& view) override;
    void DidFailLoad(port::ui::WebView& view, int errorCode) override;

    int Starts() const;
    // Finishes and failures.
    int Ends() const;

    std::vector<std::string> calls;
    std::set<std::string> refused;
    Hook onShouldStart;
    bool nested = false;

  private:
    class Entered;
    void Record(const std::string& line);
    int m_depth = 0;
};

} // namespace testsupport
