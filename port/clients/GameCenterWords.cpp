#include "port/clients/GameCenterWords.h"

#include "port/core/DeviceInfo.h"

namespace port {
namespace {

struct WordRow {
    GameCenterWords::Word word;
    const char* english;
    const char* french;
    const char* german;
    const char* italian;
};

using Word = GameCenterWords::Word;

constexpr WordRow kWords[] = {
    {Word::Done, "Done", "Terminé", "Fertig", "Fine"},
    {Word::SignIn, "Sign In", "Connexion", "Anmelden", "Accedi"},
    {Word::GameCenter, "Game Center", "Game Center", "Game Center", "Game Center"},
    {Word::Achievements, "Achievements", "Succès", "Erfolge", "Obiettivi"},
    {Word::Leaderboard, "Leaderboard", "Classement", "Bestenliste", "Classifica"},
    {Word::Leaderboards, "Leaderboards", "Classements", "Bestenlisten", "Classifiche"},
    {Word::FriendRequest, "Friend Request", "Demande d'ami", "Freundschaftsanfrage", "Richiesta di amicizia"},
    {Word::NothingYet, "Nothing reported yet", "Rien pour l'instant", "Noch nichts gemeldet", "Ancora niente"},
};

} // namespace

const char* GameCenterWords::Text(Word word)
{
    return TextIn(word, DeviceInfo::PreferredLanguage());
}

const char* GameCenterWords::TextIn(Word word, const std::string& language)
{
    for (const WordRow& row : kWords) {
        if (row.word != word)
            continue;
        if (language == "fr")
            return row.french;
        if (language == "de")
            return row.german;
        return language == "it" ? row.italian : row.english;
    }
    return "";
}

} // namespace port
