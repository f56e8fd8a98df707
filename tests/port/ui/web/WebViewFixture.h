#pragma once
// What the web-view suites share: fresh roots, the publisher's loopback services, a web
// view over the game view with a recording delegate, and main-loop pumping.

#include "port/app/MainThreadQueue.h"
#include "port/core/Settings.h"
#include "port/net/CookieStore.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebView.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/app/recorders/RecordingWebDelegate.h"
#include "tests/support/app/standins/WebScript.h"
#include "tests/support/net/publisher/FakePublisher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testsupport {

class WebViewFixture : public testing::Test {
  public:
    // Until the view loads nothing and no main-loop task waits.
    static bool Settle(port::ui::WebView& view, double boundSeconds = testsupport::kWaitLimitSeconds)
    {
        return WebScript::Pump([&view] { return !view.IsLoading() && !port::MainThreadQueue::HasPending(); },
                               boundSeconds);
    }

  protected:
    WebViewFixture() { port::CookieStore::DeleteAll(); }
    ~WebViewFixture() override { port::ui::Window::Reset(); }

    static std::string Url(const std::string& path) { return FakePublisher::HttpUrl(path); }

    std::shared_ptr<port::ui::WebView> MakeView(RecordingWebDelegate& delegate)
    {
        auto view = std::make_shared<port::ui::WebView>(port::ui::Rect::Make(0, 0, 400, 300));
        view->SetDelegate(&delegate);
        port::ui::Window::GameViewController()->RootView()->AddSubview(view);
        return view;
    }

    static bool LoadAndSettle(port::ui::WebView& view, const std::string& url)
    {
        view.LoadRequest(url);
        return Settle(view);
    }

    TestRoots m_roots;
    FakePublisher m_publisher;
    WebScript m_web;
};

} // namespace testsupport
