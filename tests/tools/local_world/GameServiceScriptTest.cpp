// The game service's script the world writes for scripts/run: on it the game's own bridge
// signs the local player in and finds every leaderboard and sample achievement it reports to.

#include "tools/local_world/publisher/GameServiceScript.h"

#include "engine/ios/GameCenterController.h"
#include "port/clients/GameCenterClient.h"
#include "port/clients/GameCenterScreen.h"
#include "port/core/Settings.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Label.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/standins/GameCenterScript.h"
#include "tests/support/tables/AchievementFileRow.h"
#include "tests/support/tables/MinimumGameData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class GameServiceScript : public testsupport::TempHomeTest {};

TEST_F(GameServiceScript, SignsTheLocalPlayerInWithEveryLeaderboardAndSampleAchievement)
{
    testsupport::GameCenterScript restores;
    restores.Available();
    port::GameCenterClient::SetScript(localworld::GameServiceScript::Make());
    auto controller = std::make_shared<GameCenterController>();
    controller->LoginGameCenter(false);
    testsupport::GameCenterScript::RunTurns();
    ASSERT_TRUE(controller->IsGameCenterLogin());
    for (int leaderboard : {0, 1, 2})
        EXPECT_TRUE(controller->FindTitle(GameCenterController::kLeaderboardTitle, leaderboard, nullptr))
            << leaderboard;
    for (const testsupport::AchievementFileRow& row : testsupport::MinimumGameData::AchievementRows())
        EXPECT_TRUE(controller->FindTitle(GameCenterController::kAchievementTitle, row.id, nullptr)) << row.id;
}

// The labels' texts and the buttons' titles of a view tree, in order.
void CollectTexts(const port::ui::View& view, std::vector<std::string>* texts)
{
    if (const auto* label = dynamic_cast<const port::ui::Label*>(&view); label && !label->Text().empty())
        texts->push_back(label->Text());
    if (const auto* button = dynamic_cast<const port::ui::Button*>(&view))
        texts->push_back(button->CurrentTitle());
    for (const std::shared_ptr<port::ui::View>& subview : view.Subviews())
        CollectTexts(*subview, texts);
}

// The service's view speaks the device's language, as a phone's service does: its headings, its Done and
// the leaderboards' titles; an achievement with nothing reported says so in it.
TEST_F(GameServiceScript, TheServicesViewSpeaksTheDevicesLanguage)
{
    testsupport::GameCenterScript restores;
    restores.Available();
    const struct {
        const char* language;
        std::vector<std::string> texts;
    } cases[] = {
        {"en", {"Game Center", "Done", "Leaderboards", "Stages", "700", "Achievements", "Nothing reported yet"}},
        {"fr", {"Game Center", "Terminé", "Classements", "Étapes", "700", "Succès", "Rien pour l'instant"}},
        {"de", {"Game Center", "Fertig", "Bestenlisten", "Etappen", "700", "Erfolge", "Noch nichts gemeldet"}},
        {"it", {"Game Center", "Fine", "Classifiche", "Tappe", "700", "Obiettivi", "Ancora niente"}},
        {"ko", {"Game Center", "Done", "Leaderboards", "Stages", "700", "Achievements", "Nothing reported yet"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        port::Settings::Set("language", c.language);
        port::GameCenterClient::Restart();
        port::GameCenterClient::SetScript(localworld::GameServiceScript::Make());
        port::GameCenterClient::SetAuthenticateHandler(
            [](std::shared_ptr<port::GameCenterScreen>, const port::GameCenterClient::Error&) {});
        testsupport::GameCenterScript::RunTurns();
        port::GameCenterClient::ReportScore("1", 700, 0, [](const port::GameCenterClient::Error&) {});
        testsupport::GameCenterScript::RunTurns();
        auto view = std::make_shared<port::GameCenterScreen>(port::GameCenterScreen::Kind::GameCenter);
        std::vector<std::string> texts;
        CollectTexts(*view->RootView(), &texts);
        EXPECT_EQ(c.texts, texts);
    }
}

} // namespace
