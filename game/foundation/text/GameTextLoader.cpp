/*
 * Overwrites names and descriptions inside the loaded game tables with those from the player's
 * section of a downloaded XML file, and fills numbered message templates. Loading finds the
 * language element once and hands each child section to its own apply method, which walks the
 * rows, looks up the record by number and writes into it in place. Rows without a matching record
 * are passed over, and records without a row keep their text, so the tables must be loaded first.
 * The templates are shared by the whole process and do not depend on the XML.
 */
#include "game/foundation/text/GameTextLoader.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtXmlText.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/AchievementDefinition.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/ItemPrefixTable.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/tables/LevelUpRow.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/text/TextScript.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

std::string messageNames[GameTextLoader::kMessageCount];

constexpr size_t kAchievementName = 62;
constexpr size_t kAchievementDesc = 126;
constexpr size_t kShortName = 30;
constexpr size_t kLevelUpDesc = 62;
constexpr size_t kSkillDesc = 78;
constexpr size_t kPrefixText = 58;
constexpr size_t kGameText = 510;
constexpr int kPrefixesPerRow = 6;
constexpr int kPetsPerType = 5;
constexpr int kFirstPetCharacter = 45;

// At most `limit` bytes of `text`, never ending inside a UTF-8 sequence.
std::string Cut(const char* text, size_t limit)
{
    // Lengths and limits count bytes, not characters, so a limit of 30 holds ten three-byte
    // characters.
    const size_t length = std::strlen(text);
    if (length <= limit)
        return text;
    size_t end = limit;
    // Continuation bytes look like 10xxxxxx. While the first byte to be dropped is one of them,
    // the cut would split a character, so it moves back to that character's lead byte and drops it
    // whole. With limit 30 and a three-byte character at bytes 29 to 31, the result ends after
    // byte 28.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text, end);
}

// Zero-fills the field and writes the attribute ("" when missing), cut to `limit` bytes.
void Write(char* field, size_t fieldSize, const TiXmlElement* row, const char* attribute, size_t limit)
{
    const char* value = row->Attribute(attribute);
    const std::string text = Cut(value ? value : "", limit);
    std::memset(field, 0, fieldSize);
    // The copy is bounded by the limit alone, so the limit must stay below the field size. The
    // zero-fill then supplies the terminator and clears the rest of a longer old text.
    std::memcpy(field, text.data(), text.size());
}

std::string Text(const TiXmlElement* row, const char* attribute, size_t limit)
{
    const char* value = row->Attribute(attribute);
    return Cut(value ? value : "", limit);
}

// A missing or malformed number keeps the row before's (0 for the first row).
void ReadNumber(const TiXmlElement* row, const char* attribute, int* number)
{
    int value = 0;
    // Parses into a local so that a failed query leaves the caller's number alone. The apply
    // methods declare their numbers outside the row loop for this reason: after TYPE 2 INDEX 7, a
    // row with only INDEX 8 means type 2, index 8.
    if (row->QueryIntAttribute(attribute, &value) == TIXML_SUCCESS)
        *number = value;
}

// The first "INFO" row and every element after it, whatever its name.
template <typename Apply> void ForEachRow(const TiXmlElement* section, Apply apply)
{
    if (!section)
        return;
    for (const TiXmlElement* row = section->FirstChildElement("INFO"); row; row = row->NextSiblingElement())
        apply(row);
}

// The three bytes of a full-width form, or null for a byte that is not ASCII punctuation.
const char* FullWidth(unsigned char c)
{
    // Built on the first call and indexed by the ASCII byte. Entries that are not punctuation stay
    // zero, which the return statement reads as having no form.
    static char forms[128][4];
    static bool built = false;
    if (!built) {
        for (int byte = 0x21; byte <= 0x7E; ++byte) {
            const bool punctuation =
                (byte <= 0x2F) || (byte >= 0x3A && byte <= 0x40) || (byte >= 0x5B && byte <= 0x60) || byte >= 0x7B;
            if (!punctuation)
                continue;
            // The full-width block mirrors ASCII from U+FF01 for "!", so a hyphen (0x2D) becomes
            // U+FF0D. Three characters depart from that: the quotes become the curly closing
            // quotes and the backslash becomes the full-width yen sign.
            unsigned int codePoint = 0xFF01 + (byte - 0x21);
            if (byte == '"')
                codePoint = 0x201D;
            else if (byte == '\'')
                codePoint = 0x2019;
            else if (byte == '\\')
                codePoint = 0xFFE5;
            // All these code points lie between U+0800 and U+FFFF, so each takes exactly three
            // UTF-8 bytes. U+FF01 becomes EF BC 81.
            forms[byte][0] = static_cast<char>(0xE0 | (codePoint >> 12));
            forms[byte][1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            forms[byte][2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        }
        built = true;
    }
    // The range check comes first because bytes from 128 up would index past the table. They give
    // null, so the parts of a multi-byte UTF-8 character are copied through unchanged.
    return c < 128 && forms[c][0] ? forms[c] : nullptr;
}

// A pet type whose five character ids fit a character id.
bool IsPetType(int type)
{
    // Type 2 covers characters 55 to 59. The 64-bit product cannot overflow for any int type, and
    // a type that passes is small enough for the plain int arithmetic in ApplyPetInfo. The highest
    // accepted type is 6543, with characters 32760 to 32764.
    const int64_t first = static_cast<int64_t>(type) * kPetsPerType + kFirstPetCharacter;
    return first >= std::numeric_limits<int16_t>::min() &&
           first + kPetsPerType - 1 <= std::numeric_limits<int16_t>::max();
}

void ReplaceFirst(std::string& output, const char* placeholder, const std::string& with)
{
    const size_t at = output.find(placeholder);
    if (at != std::string::npos)
        output.replace(at, std::strlen(placeholder), with);
}

} // namespace

void GameTextLoader::SetMessageName(int index, const char* text)
{
    // An index out of range is ignored, and a null text clears the entry.
    if (index >= 0 && index < kMessageCount)
        messageNames[index] = text ? text : "";
}

const std::string& GameTextLoader::GetMessageName(int index)
{
    // Static so that the reference returned for a bad index stays valid after the call.
    static const std::string kNone;
    return index >= 0 && index < kMessageCount ? messageNames[index] : kNone;
}

void GameTextLoader::ToFullWidthPunctuation(std::string& output, const char* text)
{
    // The output is cleared before the input is read, so the text must not point into the output
    // string.
    output.clear();
    for (const char* c = text ? text : ""; *c; ++c) {
        if (const char* form = FullWidth(static_cast<unsigned char>(*c)))
            output.append(form, 3);
        else
            output += *c;
    }
}

void GameTextLoader::FormatText(std::string& output, int index, const char* first, const char* second)
{
    if (index < 0 || index >= kMessageCount)
        return;
    // Works on a copy, so the stored template keeps its placeholders for the next call. Only the
    // arguments go through the full-width conversion; punctuation written in the template itself
    // stays as it is.
    output = messageNames[index];
    std::string argument;
    if (first) {
        ToFullWidthPunctuation(argument, first);
        ReplaceFirst(output, "arg0", argument);
    }
    if (second) {
        ToFullWidthPunctuation(argument, second);
        ReplaceFirst(output, "arg1", argument);
    }
}

void GameTextLoader::LoadLanguageXml(int languageIndex)
{
    // Runs before any early return, so the text table follows the new language even when there is
    // no downloaded file.
    TextScript::GetInstance()->Load(languageIndex);
    UserDataManager* player = UserDataManager::GetInstance();
    const std::string path = std::string(player->GetSaveFolderPath()) + "/bin/language.xml";
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return; // before the first download there is no file: that is not worth a line
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    TiXmlDocument document;
    VtXmlText_Parse(&document, text);
    if (document.Error()) {
        VtDebug_Log("GameTextLoader : [%s] does not parse (%s); texts unchanged", path.c_str(), document.ErrorDesc());
        return;
    }
    const TiXmlElement* root = document.FirstChildElement("LANGUAGE");
    const char* code = player->GetLanguageCode();
    // The section is chosen by the player's language code, not by languageIndex, which goes only
    // to the text table.
    const TiXmlElement* language = root && code ? root->FirstChildElement(code) : nullptr;
    if (!language)
        return;
    ApplyAchievements(language->FirstChildElement("ACHIEVEMENT"));
    ApplyCharacterNames(language->FirstChildElement("CHARACTERNAME"));
    ApplyLevelUpRows(language->FirstChildElement("LEVEL_UP_BASE"));
    ApplyItems(language->FirstChildElement("ITEM"));
    ApplySkills(language->FirstChildElement("SKILL"));
    ApplyItemPrefixes(language->FirstChildElement("ITEM_PREFIX"));
    ApplyPetInfo(language->FirstChildElement("PET_INFO"));
}

void GameTextLoader::ApplyAchievements(const TiXmlElement* section)
{
    int index = 0;
    ForEachRow(section, [&](const TiXmlElement* row) {
        ReadNumber(row, "INDEX", &index);
        // An unknown number skips the row, but the number is still carried over to a next row that
        // lacks one. A known row without NAME or DESC empties that text.
        if (AchievementDefinition* achievement = AchievementManager::GetInstance()->GetAchievement(index)) {
            Write(achievement->name, sizeof achievement->name, row, "NAME", kAchievementName);
            Write(achievement->description, sizeof achievement->description, row, "DESC", kAchievementDesc);
        }
    });
}

void GameTextLoader::ApplyCharacterNames(const TiXmlElement* section)
{
    int index = 0;
    ForEachRow(section, [&](const TiXmlElement* row) {
        ReadNumber(row, "INDEX", &index);
        if (CharacterProperty* character = GameDataTable::GetInstance()->FindCharacter(index))
            Write(character->name, sizeof character->name, row, "NAME", kShortName);
    });
}

void GameTextLoader::ApplyLevelUpRows(const TiXmlElement* section)
{
    int index = 0;
    ForEachRow(section, [&](const TiXmlElement* row) {
        ReadNumber(row, "INDEX", &index);
        if (LevelUpRow* levelUp = GameDataTable::GetInstance()->GetLevelUpRow(index)) {
            Write(levelUp->name, sizeof levelUp->name, row, "NAME", kShortName);
            Write(levelUp->text, sizeof levelUp->text, row, "DESC", kLevelUpDesc);
        }
    });
}

void GameTextLoader::ApplyItems(const TiXmlElement* section)
{
    int type = 0;
    int index = 0;
    ForEachRow(section, [&](const TiXmlElement* row) {
        ReadNumber(row, "TYPE", &type);
        ReadNumber(row, "INDEX", &index);
        // Items are found by type and index together, and both carry over from row to row.
        if (ItemProperty* item = ItemPropertyManager::GetInstance()->FindItemProperty(type, index))
            Write(item->name, sizeof item->name, row, "NAME", kShortName);
    });
}

void GameTextLoader::ApplySkills(const TiXmlElement* section)
{
    int index = 0;
    ForEachRow(section, [&](const TiXmlElement* row) {
        ReadNumber(row, "INDEX", &index);
        if (SkillProperty* skill = GameDataTable::GetInstance()->GetSkill(index)) {
            Write(skill->name, sizeof skill->name, row, "NAME", kShortName);
            Write(skill->description, sizeof skill->description, row, "DESC", kSkillDesc);
        }
    });
}

void GameTextLoader::ApplyItemPrefixes(const TiXmlElement* section)
{
    if (!section)
        return;
    ItemPrefixTable* prefixes = ItemPropertyManager::GetInstance()->GetPrefixTable();
    int type = 0;
    int index = 0;
    ForEachRow(section, [&](const TiXmlElement* row) {
        ReadNumber(row, "TYPE", &type);
        ReadNumber(row, "INDEX", &index);
        // Leaves only this row; the loop goes on with the next one.
        if (type < 0 || type >= ItemPrefixTable::kKinds || index < 0 || index >= ItemPrefixTable::kOptionTypes)
            return;
        for (int slot = 0; slot < kPrefixesPerRow; ++slot) {
            const std::string attribute = "PF" + std::to_string(slot);
            // The file counts option types from 0 while the prefix table is addressed from 1, so
            // INDEX 0 is stored under 1. Attributes PF0 to PF5 fill slots 0 to 5, and a missing
            // one stores an empty text.
            prefixes->SetText(type, index + 1, slot, Text(row, attribute.c_str(), kPrefixText).c_str());
        }
    });
    // Runs once after the last row, when the whole prefix table has its new texts. Without the
    // section nothing changed, and the early return skips this too.
    UserDataManager::GetInstance()->RefreshItemNames();
}

void GameTextLoader::ApplyPetInfo(const TiXmlElement* section)
{
    int type = 0;
    ForEachRow(section, [&](const TiXmlElement* row) {
        ReadNumber(row, "TYPE", &type);
        if (!IsPetType(type)) {
            VtDebug_Log("GameTextLoader : PET_INFO TYPE %d has no pet characters; row skipped", type);
            return;
        }
        // One row names all five characters of the type; ids without a character record are passed
        // over.
        for (int i = 0; i < kPetsPerType; ++i)
            if (CharacterProperty* pet =
                    GameDataTable::GetInstance()->FindCharacter(type * kPetsPerType + kFirstPetCharacter + i))
                Write(pet->name, sizeof pet->name, row, "NAME", kShortName);
        // Stored under the type itself, once per row, whether or not a character was found.
        GameDataTable::GetInstance()->SetGameText(type, Text(row, "NAME", kShortName).c_str(),
                                                  Text(row, "DESC", kGameText).c_str());
    });
}
