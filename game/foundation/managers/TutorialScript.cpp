// RESOURCES > DATA > TUTORIAL elements become the steps of their categories, sorted by index
// (elements of one index keep their order), and RESOURCES > STRING the texts by key.
// Missing attributes read 0.
#include "game/foundation/managers/TutorialScript.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/ScriptFile.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstring>

namespace {

// Reads the tutorial script into two maps, steps by category and texts by key, that the manager
// then draws and tracks from. Load locates and parses the file, fills both maps, makes sure the
// standard categories exist and sorts each list; drawing and completion rely on that order.
// Positions that depend on the screen are scaled once, while reading, with the screen height of
// that moment. FindText picks the language at each call, so the texts of all listed languages are
// kept.
constexpr double kScriptScreenHeight = 480.0;
constexpr double kDefaultSize = 80.0;
// The one step of the progress guide placed around the screen centre with a scaled y.
constexpr int kCentredGuideIndex = 4;

int IntAttribute(const TiXmlElement* element, const char* name, int fallback = 0)
{
    // The query leaves value untouched when the attribute is missing or not a number, so the
    // fallback survives.
    int value = fallback;
    element->QueryIntAttribute(name, &value);
    return value;
}

// File types 1 and 4 are both bubbles: 1 shown at once, 4 with its entry animation.
void SetType(int fileType, TutorialStep* step)
{
    step->type = fileType;
    if (fileType == 1) {
        // Phase 3 falls into the last branch of DrawTextBox, which shows picture and text without
        // a tween.
        step->phase = 3;
    } else if (fileType == 4) {
        step->type = TutorialStep::kBubble;
        step->phase = 0;
    }
}

std::unique_ptr<TutorialStep> ReadStep(const TiXmlElement* element, double screenHeight)
{
    auto step = std::make_unique<TutorialStep>();
    step->category = IntAttribute(element, "CATEGORY");
    SetType(IntAttribute(element, "TUTORIAL_TYPE"), step.get());
    const int index = IntAttribute(element, "INDEX");
    step->bit = TutorialManager::BitOf(index);
    step->positionMode = IntAttribute(element, "POSITION_STATE");
    // With 20 stages per world, 45 gives world 2, stage 5. A value of 0 reads the same as a
    // missing attribute, so the step keeps its default world and stage.
    if (const int skipStage = IntAttribute(element, "SKIP_STAGE")) {
        step->world = skipStage / kStagesPerWorld;
        step->stage = skipStage % kStagesPerWorld;
    }
    step->x = IntAttribute(element, "X");
    step->y = IntAttribute(element, "Y");
    step->width = IntAttribute(element, "WIDTH");
    step->height = IntAttribute(element, "HEIGHT");
    // FilterTouch builds the touch area from this size, so a step without one still gets an area
    // that can be hit.
    if (step->width == 0.0)
        step->width = kDefaultSize;
    if (step->height == 0.0)
        step->height = kDefaultSize;
    step->angle = IntAttribute(element, "ANGLE");
    const bool centredGuide = step->category == TutorialManager::kProgressGuide && index == kCentredGuideIndex;
    // Mode 2 scales y from the script's height of 480 to the real one: 240 on a screen 960 high
    // becomes 480. Mode 1 keeps y as written, except for the one centred guide step.
    if (step->positionMode == 2 || (step->positionMode == 1 && centredGuide))
        step->y = step->y / kScriptScreenHeight * screenHeight;
    if (const char* sprite = element->Attribute("SPRITE_NAME"))
        step->spriteName = sprite;
    step->animation = IntAttribute(element, "SPRITE_INDEX", -1);
    if (const char* key = element->Attribute("STRING"))
        step->textKey = key;
    return step;
}

} // namespace

void TutorialScript::Load()
{
    std::string folder;
    std::string file;
    if (ScriptFile::Locate(TutorialManager::kScriptName, &folder, &file)) {
        std::string text;
        ScriptFile::Read(folder, file, &text);
        TiXmlDocument document;
        if (ScriptFile::Parse(text, &document)) {
            const TiXmlElement* root = document.FirstChildElement("RESOURCES");
            ReadSteps(root ? root->FirstChildElement("DATA") : nullptr);
            ReadTexts(root ? root->FirstChildElement("STRING") : nullptr);
        } else {
            VtDebug_Log("TutorialManager : %s does not parse (row %d) : %s", file.c_str(), document.ErrorRow(),
                        document.ErrorDesc());
        }
    }
    // Indexing the map creates the missing entries, so after loading, Steps gives an empty list
    // instead of null for these categories, even when the file was not found or did not parse.
    for (int category = 0; category < TutorialManager::kCategoryCount; ++category)
        m_steps[category];
    for (auto& entry : m_steps) {
        std::stable_sort(entry.second.begin(), entry.second.end(),
                         [](const auto& a, const auto& b) { return a->bit < b->bit; });
    }
    m_loaded = true;
}

void TutorialScript::ClearSteps()
{
    // Frees the steps, so pointers obtained from Steps die here. The texts stay, and a later load
    // overwrites them key by key.
    m_steps.clear();
    m_loaded = false;
}

const TutorialScript::StepList* TutorialScript::Steps(int category) const
{
    const auto found = m_steps.find(category);
    return found == m_steps.end() ? nullptr : &found->second;
}

void TutorialScript::ReadSteps(const TiXmlElement* data)
{
    const double screenHeight = VtDevice_GetScreenRect().height;
    for (const TiXmlElement* element = data ? data->FirstChildElement("TUTORIAL") : nullptr; element;
         element = element->NextSiblingElement("TUTORIAL")) {
        std::unique_ptr<TutorialStep> step = ReadStep(element, screenHeight);
        // std::move is only a cast here; the pointer is taken inside push_back, so the category
        // can still be read for the lookup.
        m_steps[step->category].push_back(std::move(step));
    }
}

// Language i is the i-th Language element; its texts are the "string" children of the
// STRING child named after it.
void TutorialScript::ReadTexts(const TiXmlElement* strings)
{
    if (!strings)
        return;
    std::vector<std::string> languages;
    // A nameless language is still added as an empty entry, so that the later ones keep the
    // positions that languageIndex refers to.
    for (const TiXmlElement* language = strings->FirstChildElement("Language"); language;
         language = language->NextSiblingElement("Language"))
        languages.emplace_back(language->GetText() ? language->GetText() : "");
    for (size_t index = 0; index < languages.size(); ++index) {
        if (languages[index].empty())
            continue;
        const TiXmlElement* texts = strings->FirstChildElement(languages[index].c_str());
        for (const TiXmlElement* text = texts ? texts->FirstChildElement("string") : nullptr; text;
             text = text->NextSiblingElement("string")) {
            const char* key = text->Attribute("name");
            if (!key)
                continue;
            std::vector<std::string>& entry = m_texts[key];
            // One slot per language makes the index below valid. A language that lacks the text
            // keeps an empty string, which DrawBubbleText skips.
            entry.resize(std::max(entry.size(), languages.size()));
            entry[index] = text->GetText() ? text->GetText() : "";
        }
    }
}

const std::string* TutorialScript::FindText(const std::string& key) const
{
    const auto found = m_texts.find(key);
    if (found == m_texts.end())
        return nullptr;
    const int language = UserDataManager::GetInstance()->GetOptions()->languageIndex;
    if (language < 0 || language >= static_cast<int>(found->second.size()))
        return nullptr;
    // Points into the map, so the result must not be kept across another load.
    return &found->second[language];
}
