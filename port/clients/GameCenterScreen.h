#pragma once
// The game service's own screens in the stand-in: the sign-in view, the service's view,
// the achievements, one leaderboard and the friend-request composer. Each shows its title
// and a Done button that tells the screen's delegate it finished (the owner dismisses it).
// The service's view lists, in a scroll view, the scores and achievements the service keeps
// of the local player (GameCenterClient::KeptScores, KeptAchievements), the achievements
// view the achievements alone, a leaderboard its own score. Its words are the device's
// preferred language's (GameCenterWords). Main thread.

#include "port/ui/views/ViewController.h"
#include "port/ui/views/ViewTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace port {

class GameCenterScreen : public ui::ViewController {
  public:
    enum class Kind { SignIn, GameCenter, Achievements, Leaderboard, FriendRequest };
    using DidFinish = std::function<void(GameCenterScreen& screen)>;

    explicit GameCenterScreen(Kind kind);

    Kind GetKind() const { return m_kind; }
    const char* Title() const;
    // The leaderboard's category; the service's view state (-1 its default).
    void SetCategory(const std::string& category) { m_category = category; }
    const std::string& Category() const { return m_category; }
    void SetViewState(int state) { m_viewState = state; }
    int ViewState() const { return m_viewState; }
    // The composer's recipients and message.
    void SetRecipients(const std::vector<std::string>& recipients) { m_recipients = recipients; }
    const std::vector<std::string>& Recipients() const { return m_recipients; }
    void SetMessage(const std::string& message) { m_message = message; }
    const std::string& Message() const { return m_message; }

    // The delegate's did-finish, called by Done.
    void SetDidFinish(DidFinish didFinish) { m_didFinish = std::move(didFinish); }
    // What a tap on Done does.
    void Done();

  protected:
    void LoadView() override;

  private:
    std::shared_ptr<ui::View> MakeRecordList(const ui::Rect& frame) const;

    Kind m_kind;
    std::string m_category;
    int m_viewState = 0;
    std::vector<std::string> m_recipients;
    std::string m_message;
    DidFinish m_didFinish;
};

} // namespace port
