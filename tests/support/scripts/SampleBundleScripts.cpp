#include "tests/support/scripts/SampleBundleScripts.h"

#include "tests/support/scripts/CreditScriptWriter.h"
#include "tests/support/scripts/MovieScriptWriter.h"
#include "tests/support/scripts/StoryScriptWriter.h"
#include "tests/support/scripts/TutorialScriptWriter.h"

#include <fstream>

namespace testsupport {

namespace {

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// The tutorial's languages in the order of the game's language indices; "" where the game has none.
const char* const kTutorialLanguages[] = {"en", "kr", "jp", "tw", "", "fr", "de", "it"};
constexpr int kLotteryCategory = 10;
constexpr int kShownAtOnce = 1;
// The guide's panel, a plain box of the battle tutorial's set, stands above the cards of the 800 x 450
// screen; the pull's step is drawn from the machine's middle, 245 down.
constexpr const char* kGuideSet = "in_tutorial.vt";
constexpr int kGuidePanel = 20;
constexpr int kGuideX = 400 - 40, kGuideY = 110;
constexpr size_t kPullStep = 3;
constexpr int kMachineY = 245;

std::string GuideKey(size_t step)
{
    return "lottery_guide_" + std::to_string(step);
}

} // namespace

std::string SampleBundleScripts::Tutorial(const std::map<std::string, std::vector<std::string>>& guides)
{
    TutorialScriptWriter script;
    const auto english = guides.find("en");
    const size_t steps = english == guides.end() ? 0 : english->second.size();
    for (size_t step = 0; step < steps; ++step) {
        const bool pull = step == kPullStep;
        script.Step(kLotteryCategory, static_cast<int>(step), kShownAtOnce,
                    {{"X", std::to_string(pull ? 0 : kGuideX)},
                     {"Y", std::to_string(pull ? kGuideY - kMachineY : kGuideY)},
                     {"SPRITE_NAME", kGuideSet},
                     {"SPRITE_INDEX", std::to_string(kGuidePanel)},
                     {"STRING", GuideKey(step)}});
    }
    std::vector<std::string> languages;
    for (const char* language : kTutorialLanguages) {
        languages.emplace_back(language);
        const auto guide = guides.find(language);
        if (guide == guides.end())
            continue;
        for (size_t step = 0; step < guide->second.size() && step < steps; ++step)
            script.Text(language, GuideKey(step), guide->second[step]);
    }
    return script.Languages(languages).Document();
}

bool SampleBundleScripts::WriteTutorial(const std::string& folder,
                                        const std::map<std::string, std::vector<std::string>>& guides)
{
    return WriteText(folder + "/tutorial.xml", Tutorial(guides));
}

std::string SampleBundleScripts::Opening(const std::vector<std::string>& captions)
{
    const std::string first = captions.empty() ? std::string() : captions.front();
    const std::string second = captions.size() < 2 ? std::string() : captions[1];
    return MovieScriptWriter()
        .Animation(0, 0, 1, 500, 1500)
        .Caption(first, 2000)
        .Animation(1, 1, 0, 0, 1500)
        .Animation(2, 3, 0, 0, 1500)
        .BlackFade(600, 1200)
        .Animation(3, 4, 1, 400, 1500)
        .Caption(second, 1500)
        .Animation(4, 2, 2, 800, 1200)
        .Marker()
        .Document();
}

// Consecutive pages of one world and stage make its story.
std::string SampleBundleScripts::Story(const std::vector<SampleTextWords::StoryPage>& pages)
{
    StoryScriptWriter story;
    std::vector<StoryScriptWriter::Page> scene;
    for (size_t i = 0; i < pages.size(); ++i) {
        const SampleTextWords::StoryPage& page = pages[i];
        scene.push_back({page.portrait, page.side, page.text});
        const bool lastOfScene =
            i + 1 == pages.size() || pages[i + 1].world != page.world || pages[i + 1].stage != page.stage;
        if (lastOfScene) {
            story.Story(page.world, page.stage, scene);
            scene.clear();
        }
    }
    return story.Document();
}

// One ending and one credit list serve every language: the ending's caption is the game's name, the
// credits thank the player in each language the game offers (the letter font has no accents), and the army
// units go by their picture and the text table's description, which is in the player's language.
std::string SampleBundleScripts::Ending()
{
    return MovieScriptWriter()
        .Animation(0, 0, 1, 500, 1500)
        .Caption("Glimmerfolk", 2000)
        .BlackFade(600, 1000)
        .Credits()
        .Document();
}

std::string SampleBundleScripts::Credits()
{
    return CreditScriptWriter()
        .Heading("GLIMMERFOLK")
        .Army(0, "")
        .Army(3, "")
        .Army(9, "")
        .Line("THANK YOU!")
        .Line("MERCI!")
        .Line("DANKE!")
        .Line("GRAZIE!")
        .Document();
}

bool SampleBundleScripts::Write(const std::string& folder)
{
    const bool written = WriteText(folder + "/ending.xml", Ending());
    return WriteText(folder + "/credit.xml", Credits()) && written;
}

bool SampleBundleScripts::WriteLanguage(const std::string& folder, const std::string& language,
                                        const SampleTextWords& words)
{
    const bool written = WriteText(folder + "/opening_" + language + ".xml", Opening(words.openingCaptions));
    return WriteText(folder + "/story_" + language + ".xml", Story(words.story)) && written;
}

} // namespace testsupport
