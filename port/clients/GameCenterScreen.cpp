#include "port/clients/GameCenterScreen.h"

#include "port/ui/views/Button.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/Window.h"

namespace port {

namespace {

constexpr double kBarHeight = 44.0;
constexpr double kDoneWidth = 80.0;

} // namespace

GameCenterScreen::GameCenterScreen(Kind kind) : m_kind(kind) {}

const char* GameCenterScreen::Title() const
{
    switch (m_kind) {
    case Kind::SignIn:
        return "Sign In";
    case Kind::GameCenter:
        return "Game Center";
    case Kind::Achievements:
        return "Achievements";
    case Kind::Leaderboard:
        return "Leaderboard";
    case Kind::FriendRequest:
        return "Friend Request";
    }
    return "";
}

void GameCenterScreen::Done()
{
    if (m_didFinish)
        m_didFinish(*this);
}

void GameCenterScreen::LoadView()
{
    const ui::Rect screen = ui::Window::FullScreenFrame();
    auto root = std::make_shared<ui::View>(screen);
    root->SetBackgroundColor(ui::Color::Rgba(0.9, 0.9, 0.9, 1.0));
    auto title = std::make_shared<ui::Label>(ui::Rect::Make(kDoneWidth, 0, screen.width - 2 * kDoneWidth, kBarHeight));
    title->SetText(Title());
    title->SetAlignment(ui::TextAlignment::Center);
    root->AddSubview(title);
    auto done = std::make_shared<ui::Button>(ui::Rect::Make(screen.width - kDoneWidth, 0, kDoneWidth, kBarHeight));
    done->SetTitle("Done", ui::Button::State::Normal);
    done->AddAction([this](ui::Button&) { Done(); });
    root->AddSubview(done);
    SetRootView(root);
}

} // namespace port
