#pragma once
// A message-box popup for tests that logs each call of the popup protocol under its name
// (construction, LayoutText, Init, OnUpdate, OnDraw, OnTouch, OnClose, destruction) into
// a log shared with the test, which outlives the popup. An action can be attached to any
// call; it runs once, inside that call, so it may open or close popups from there.

#include "game/foundation/popups/PopupWindow.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class RecordingPopup : public PopupWindow {
  public:
    enum Call { kConstructed, kLayoutText, kInit, kUpdate, kDraw, kTouch, kClose, kDestroyed };
    struct Entry {
        std::string name;
        Call call;
    };
    using Log = std::vector<Entry>;
    using Action = std::function<void(RecordingPopup& popup)>;

    RecordingPopup(std::string name, std::shared_ptr<Log> log);
    ~RecordingPopup() override;

    void On(Call call, Action action) { m_actions[call] = std::move(action); }
    // Hands the popup to the manager as a popup of that type; returns the handle.
    int Open(int type = 1, int param = 20, const char* text = "");

    void LayoutText(double x, double y, double width, double height) override;
    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override;

    const std::string& Name() const { return m_name; }
    static int Count(const Log& log, const std::string& name, Call call);

  private:
    void Record(Call call);

    std::string m_name;
    std::shared_ptr<Log> m_log;
    std::map<Call, Action> m_actions;
};

} // namespace testsupport
