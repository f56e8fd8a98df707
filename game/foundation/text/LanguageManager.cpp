/*
 * Maps the stored language option to a field number and cuts that field out of a separated text.
 */
#include "game/foundation/text/LanguageManager.h"

#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/player/UserOptions.h"

#include <cstring>

namespace {

constexpr char kSeparator = '|';
constexpr int kFirstOptionOfFieldOne = 3;

} // namespace

LanguageManager* LanguageManager::GetInstance()
{
    static LanguageManager* instance = new LanguageManager();
    return instance;
}

int LanguageManager::FieldForLanguageOption(int option)
{
    // Options 1 and 2 come out as -2 and -1, which GetTextField answers with an empty text.
    return option == 0 ? 0 : option - kFirstOptionOfFieldOne;
}

std::string LanguageManager::GetTextField(const char* text, char separator, int n)
{
    if (!text)
        return std::string();
    const size_t length = std::strlen(text);
    size_t start = 0;
    size_t end = 0;
    // The terminating zero counts as a separator and closes the last field. For field 1 of
    // "a|b|c", the first bar sets start to 2 and the second sets end to 3, giving "b".
    for (size_t i = 0; n >= 0 && i <= length; ++i) {
        if (text[i] != separator && text[i] != '\0')
            continue;
        if (n >= 1)
            start = i + 1;
        --n;
        end = i;
    }
    // Running out of fields leaves start one past the end, which selects the whole text.
    if (end < start)
        start = 0;
    return std::string(text + start, end - start);
}

void LanguageManager::SelectLanguageText(const char* text, std::string& out) const
{
    out.clear();
    if (!text)
        return;
    const int option = UserDataManager::GetInstance()->GetOptions()->languageIndex;
    out = GetTextField(text, kSeparator, FieldForLanguageOption(option));
}
