/*
 * Builds one flat list of words for a language, source after source, from the SDK's resources, the
 * game service's words and titles, and the world's pages. Nothing is sorted or made unique, so a
 * text may appear twice.
 */
#include "tests/support/app/PlatformScreenWords.h"

#include "port/clients/GameCenterWords.h"
#include "tests/support/sdk/SamplePopupResources.h"
#include "tools/local_world/publisher/GameServiceScript.h"
#include "tools/local_world/publisher/HelpSite.h"
#include "tools/local_world/publisher/PublisherPages.h"

#include <json/value.h>

namespace testsupport {
namespace {

using Word = port::GameCenterWords::Word;

// A word added to the game service's view must be added here too, or Texts leaves it out.
constexpr Word kGameCenterWords[] = {Word::Done,        Word::SignIn,       Word::GameCenter,    Word::Achievements,
                                     Word::Leaderboard, Word::Leaderboards, Word::FriendRequest, Word::NothingYet};

// The titles of the world's game-service script as a device in the language reads them.
void AddGameServiceTitles(const std::string& language, std::vector<std::string>* texts)
{
    // Kept in a local because the loops below hold references into it.
    const Json::Value script = localworld::GameServiceScript::Make();
    for (const char* list : {"leaderboards", "achievementDescriptions"}) {
        for (const Json::Value& entry : script[list]) {
            // On a const value, looking up an absent key gives a null value and inserts nothing;
            // null is not a string, so the entry's plain title is used instead.
            const Json::Value& localized = entry["localizedTitles"][language];
            texts->push_back(localized.isString() ? localized.asString() : entry["title"].asString());
        }
    }
}

} // namespace

std::vector<std::string> PlatformScreenWords::Texts(const std::string& language)
{
    std::vector<std::string> texts;
    // The keys are dropped; only the wording counts.
    for (const auto& text : SdkBundleFixture::InLanguage(SamplePopupResources::Texts(), language))
        texts.push_back(text.second);
    for (Word word : kGameCenterWords)
        texts.push_back(port::GameCenterWords::TextIn(word, language));
    AddGameServiceTitles(language, &texts);
    for (const std::string& page : localworld::HelpSite::Pages(language))
        texts.push_back(page);
    for (const std::string& text : localworld::PublisherPages::Texts(language))
        texts.push_back(text);
    return texts;
}

} // namespace testsupport
