/*
 * Each callback opens an Entered guard and then adds its line to `calls`, which Starts and Ends
 * later count by their text. The wording of the lines is therefore shared between the callbacks
 * and the counters and must change in both.
 */
#include "tests/support/app/recorders/RecordingWebDelegate.h"

#include "port/ui/web/WebView.h"

#include <algorithm>

namespace testsupport {

// Scope guard that tracks how many callbacks are running. If onShouldStart makes the view call
// DidStartLoad, the second guard finds depth 1 and sets `nested`, which then stays true; the
// destructor lowers the depth on every way out.
class RecordingWebDelegate::Entered {
  public:
    explicit Entered(RecordingWebDelegate& delegate) : m_delegate(delegate)
    {
        m_delegate.nested = m_delegate.nested || m_delegate.m_depth > 0;
        ++m_delegate.m_depth;
    }
    ~Entered() { --m_delegate.m_depth; }
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;

  private:
    RecordingWebDelegate& m_delegate;
};

bool RecordingWebDelegate::ShouldStartLoad(port::ui::WebView& view, const std::string& url,
                                           port::ui::WebNavigationType type)
{
    Entered entered(*this);
    Record("should " + std::to_string(static_cast<int>(type)) + " " + url);
    if (onShouldStart)
        onShouldStart(view, url, type);
    // Looked up after the hook, so the hook can still add or remove this address.
    return refused.count(url) == 0;
}

void RecordingWebDelegate::DidStartLoad(port::ui::WebView&)
{
    Entered entered(*this);
    Record("start");
}

void RecordingWebDelegate::DidFinishLoad(port::ui::WebView& view)
{
    Entered entered(*this);
    Record("finish " + view.RequestUrl());
}

void RecordingWebDelegate::DidFailLoad(port::ui::WebView&, int errorCode)
{
    Entered entered(*this);
    Record("fail " + std::to_string(errorCode));
}

int RecordingWebDelegate::Starts() const
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), "start"));
}

int RecordingWebDelegate::Ends() const
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
        // The lengths 7 and 5 cover the word and its space.
        return call.compare(0, 7, "finish ") == 0 || call.compare(0, 5, "fail ") == 0;
    }));
}

void RecordingWebDelegate::Record(const std::string& line)
{
    calls.push_back(line);
}

} // namespace testsupport
