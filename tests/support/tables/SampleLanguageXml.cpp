/*
 * Builds the text of language.xml in one document, language by language. Document() fetches a
 * language's words once and passes them to helpers that append their rows in turn. The record
 * helpers walk MinimumGameData's rows and look up each name by id or kind, writing no row where
 * the list is too short; the prefix helper walks the words' own list instead. English leaves the
 * name lists and the pet empty, so it yields prefix rows alone.
 */
#include "tests/support/tables/SampleLanguageXml.h"

#include "tests/support/tables/AchievementFileRow.h"
#include "tests/support/tables/CharacterFileRow.h"
#include "tests/support/tables/ItemFileRow.h"
#include "tests/support/tables/LanguageXmlDocument.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SampleGameData.h"
#include "tests/support/tables/SampleTexts.h"
#include "tests/support/tables/SkillFileRow.h"

#include <map>

namespace testsupport {

namespace {

constexpr int kPrefixRows = 4;
constexpr int kPrefixes = 6;

// The listed name at `at`, or null past the list's end.
const std::string* At(const std::vector<std::string>& names, int at)
{
    // The pointer leads into the list, so it holds only while the words live unchanged. An empty
    // name inside the list still counts as found and gets its row.
    return at >= 0 && at < static_cast<int>(names.size()) ? &names[static_cast<size_t>(at)] : nullptr;
}

void AddAchievements(const std::string& code, const SampleTextWords& words, LanguageXmlDocument* document)
{
    for (const AchievementFileRow& row : MinimumGameData::AchievementRows()) {
        if (row.id < 0 || row.id >= static_cast<int>(words.achievements.size()))
            continue;
        const SampleTextWords::NameAndText& achievement = words.achievements[static_cast<size_t>(row.id)];
        document->Row(code, "ACHIEVEMENT",
                      {{"INDEX", std::to_string(row.id)}, {"NAME", achievement.name}, {"DESC", achievement.text}});
    }
}

void AddCharacterNames(const std::string& code, const SampleTextWords& words, LanguageXmlDocument* document)
{
    for (const CharacterFileRow& row : MinimumGameData::CharacterRows()) {
        if (const std::string* name = At(words.characterNames, row.id))
            document->Row(code, "CHARACTERNAME", {{"INDEX", std::to_string(row.id)}, {"NAME", *name}});
    }
}

void AddItems(const std::string& code, const SampleTextWords& words, LanguageXmlDocument* document)
{
    for (const ItemFileRow& row : MinimumGameData::ItemRows()) {
        // Looked up by kind, not by index: items of one kind share a name and differ in INDEX.
        if (const std::string* name = At(words.itemNames, row.kind))
            document->Row(code, "ITEM",
                          {{"TYPE", std::to_string(row.kind)}, {"INDEX", std::to_string(row.index)}, {"NAME", *name}});
    }
}

void AddSkills(const std::string& code, const SampleTextWords& words, LanguageXmlDocument* document)
{
    // Descriptions are taken from the language's text table, so both files show the same words.
    // Indexing the map below gives an empty text for a missing key, so a named skill without a
    // description gets an empty DESC.
    std::map<std::string, std::string> texts;
    for (const auto& [key, text] : SampleTexts::Table(code))
        texts[key] = text;
    for (const SkillFileRow& row : MinimumGameData::SkillRows()) {
        const std::string number = std::to_string(row.id);
        if (const std::string* name = At(words.skillNames, row.id))
            document->Row(code, "SKILL", {{"INDEX", number}, {"NAME", *name}, {"DESC", texts["skill_desc_" + number]}});
    }
}

void AddItemPrefixes(const std::string& code, const SampleTextWords& words, LanguageXmlDocument* document)
{
    for (size_t row = 0; row < words.itemPrefixes.size(); ++row) {
        // The flat row number splits into item type and option row: row 6 gives TYPE 1 and INDEX
        // 2.
        LanguageXmlDocument::Attributes attributes = {{"TYPE", std::to_string(row / kPrefixRows)},
                                                      {"INDEX", std::to_string(row % kPrefixRows)}};
        // PF0 to PF5 are all written, with an empty value where the row is short or has no prefix.
        for (int slot = 0; slot < kPrefixes; ++slot) {
            const std::string* prefix = At(words.itemPrefixes[row], slot);
            attributes.emplace_back("PF" + std::to_string(slot), prefix ? *prefix : std::string());
        }
        document->Row(code, "ITEM_PREFIX", attributes);
    }
}

} // namespace

std::string SampleLanguageXml::Document()
{
    LanguageXmlDocument document;
    for (const std::string& code : SampleTexts::OfferedLanguages()) {
        const SampleTextWords words = SampleTexts::Words(code);
        AddAchievements(code, words, &document);
        AddCharacterNames(code, words, &document);
        AddItems(code, words, &document);
        AddSkills(code, words, &document);
        AddItemPrefixes(code, words, &document);
        // Languages that give the pet no name get no PET_INFO row.
        if (!words.pet.name.empty())
            document.Row(code, "PET_INFO",
                         {{"TYPE", std::to_string(SampleGameData::kSamplePetType)},
                          {"NAME", words.pet.name},
                          {"DESC", words.pet.text}});
    }
    return document.Text();
}

} // namespace testsupport
