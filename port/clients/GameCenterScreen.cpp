/*
 * Builds the game service's screens in code: a bar with a title and a Done button, and under it,
 * for the three kinds that show records, a scrolling list. LoadView asks MakeRecordList for the
 * list, which lays out the rows that RecordRows gathers from GameCenterClient's kept scores and
 * achievements. The rows are taken once, when the view is built, so kind and category must be set
 * by then and later reports do not appear in it. Done only tells the finish handler; closing the
 * screen is that handler's work.
 */
#include "port/clients/GameCenterScreen.h"

#include "port/clients/GameCenterClient.h"
#include "port/clients/GameCenterWords.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/ScrollView.h"
#include "port/ui/views/Window.h"

#include <cstdio>

namespace port {

namespace {

constexpr double kBarHeight = 44.0;
constexpr double kDoneWidth = 80.0;
// A link blue that reads on the screens' light grey.
const ui::Color kDoneColor = ui::Color::Rgb255(0, 84, 180);
constexpr double kRecordRowHeight = 30.0;
constexpr double kRecordMargin = 16.0;
// The text column takes what the margins and this width leave: in a list 320 wide the text runs
// from 16 to 184 and the value from 184 to 304.
constexpr double kRecordValueWidth = 120.0;

// One line of the list. A heading opens a section that lasts until the next heading or the end,
// and MakeRecordList relies on that to find empty sections.
struct RecordRow {
    std::string text;
    std::string value;
    bool heading = false;
};

std::string PercentText(double percent)
{
    char text[32];
    // Six significant digits at most, without trailing zeros: 50.0 shows as "50%" and 33.333333 as
    // "33.3333%".
    std::snprintf(text, sizeof text, "%g%%", percent);
    return text;
}

std::shared_ptr<ui::Label> RecordLabel(const ui::Rect& frame, const std::string& text, bool heading,
                                       ui::TextAlignment alignment)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->SetText(text);
    label->SetFont(heading ? ui::Font::BoldSystem(17) : ui::Font::System(17));
    label->SetAlignment(alignment);
    return label;
}

// The service's view lists the kept scores and achievements; the achievements view the
// achievements; a leaderboard its category's score.
std::vector<RecordRow> RecordRows(GameCenterScreen::Kind kind, const std::string& category)
{
    std::vector<RecordRow> rows;
    // Each test excludes the one kind that does not want the section, so the GameCenter kind
    // passes both and gets both lists. The headings are added even when no record follows.
    if (kind != GameCenterScreen::Kind::Achievements) {
        rows.push_back({GameCenterWords::Text(GameCenterWords::Word::Leaderboards), "", true});
        for (const GameCenterLeaderboard& score : GameCenterClient::KeptScores()) {
            // A leaderboard whose category has no kept score adds no row here, and its heading
            // then stands alone.
            if (kind != GameCenterScreen::Kind::Leaderboard || score.category == category)
                rows.push_back({score.title, std::to_string(score.score)});
        }
    }
    if (kind != GameCenterScreen::Kind::Leaderboard) {
        rows.push_back({GameCenterWords::Text(GameCenterWords::Word::Achievements), "", true});
        for (const GameCenterKeptAchievement& achievement : GameCenterClient::KeptAchievements())
            rows.push_back({achievement.title, PercentText(achievement.percentComplete)});
    }
    return rows;
}

} // namespace

GameCenterScreen::GameCenterScreen(Kind kind) : m_kind(kind) {}

const char* GameCenterScreen::Title() const
{
    using Word = GameCenterWords::Word;
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // later without a title; the empty string covers a value outside the enum.
    switch (m_kind) {
    case Kind::SignIn:
        return GameCenterWords::Text(Word::SignIn);
    case Kind::GameCenter:
        return GameCenterWords::Text(Word::GameCenter);
    case Kind::Achievements:
        return GameCenterWords::Text(Word::Achievements);
    case Kind::Leaderboard:
        return GameCenterWords::Text(Word::Leaderboard);
    case Kind::FriendRequest:
        return GameCenterWords::Text(Word::FriendRequest);
    }
    return "";
}

void GameCenterScreen::Done()
{
    // Without a finish handler the button does nothing. The screen passes itself, so that one
    // handler can dismiss it without holding a pointer to it.
    if (m_didFinish)
        m_didFinish(*this);
}

void GameCenterScreen::LoadView()
{
    const ui::Rect screen = ui::Window::FullScreenFrame();
    auto root = std::make_shared<ui::View>(screen);
    root->SetBackgroundColor(ui::Color::Rgba(0.9, 0.9, 0.9, 1.0));
    // The button's width is left free on both sides, though the button is only on the right, so
    // that the title is centred on the screen.
    auto title = std::make_shared<ui::Label>(ui::Rect::Make(kDoneWidth, 0, screen.width - 2 * kDoneWidth, kBarHeight));
    title->SetText(Title());
    title->SetAlignment(ui::TextAlignment::Center);
    root->AddSubview(title);
    auto done = std::make_shared<ui::Button>(ui::Rect::Make(screen.width - kDoneWidth, 0, kDoneWidth, kBarHeight));
    done->SetTitle(GameCenterWords::Text(GameCenterWords::Word::Done), ui::Button::State::Normal);
    done->SetTitleColor(kDoneColor, ui::Button::State::Normal);
    // The action holds a plain pointer: the screen keeps the view tree with this button, and a
    // shared pointer back would keep both alive for ever. The button must therefore not be used
    // after the screen is gone.
    done->AddAction([this](ui::Button&) { Done(); });
    root->AddSubview(done);
    // The sign-in and friend-request screens have no records to show and end with the bar.
    if (m_kind != Kind::SignIn && m_kind != Kind::FriendRequest)
        root->AddSubview(MakeRecordList(ui::Rect::Make(0, kBarHeight, screen.width, screen.height - kBarHeight)));
    SetRootView(root);
}

std::shared_ptr<ui::View> GameCenterScreen::MakeRecordList(const ui::Rect& frame) const
{
    const std::vector<RecordRow> rows = RecordRows(m_kind, m_category);
    auto list = std::make_shared<ui::ScrollView>(frame);
    double y = 0.0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const RecordRow& row = rows[i];
        list->AddSubview(RecordLabel(
            ui::Rect::Make(kRecordMargin, y, frame.width - 2 * kRecordMargin - kRecordValueWidth, kRecordRowHeight),
            row.text, row.heading, ui::TextAlignment::Left));
        list->AddSubview(RecordLabel(
            ui::Rect::Make(frame.width - kRecordMargin - kRecordValueWidth, y, kRecordValueWidth, kRecordRowHeight),
            row.value, false, ui::TextAlignment::Right));
        y += kRecordRowHeight;
        // The end of the list is tested first, so rows[i + 1] is never read past it. For the rows
        // Leaderboards, Achievements, Hero, the first heading is followed at once by another, so
        // "nothing yet" goes in at y 30, Achievements moves to 60 and Hero to 90.
        const bool sectionEnds = i + 1 == rows.size() || rows[i + 1].heading;
        if (row.heading && sectionEnds) {
            list->AddSubview(
                RecordLabel(ui::Rect::Make(kRecordMargin, y, frame.width - 2 * kRecordMargin, kRecordRowHeight),
                            GameCenterWords::Text(GameCenterWords::Word::NothingYet), false, ui::TextAlignment::Left));
            y += kRecordRowHeight;
        }
    }
    // The height is where the next row would start, 120 in that example, counting the added lines.
    // The width equals the frame's, so the content overflows only downwards.
    list->SetContentSize(ui::Size{frame.width, y});
    return list;
}

} // namespace port
