/*
 * Turns an English label or caption of the sample sheets into what a French, German or Italian
 * player reads there. A lookup tries the fixed table with the whole text, then the table again
 * with a trailing number set aside, then the sample skills' names, and falls back to the English
 * itself. The skills' names are paired by position from the sample game data and the sample texts,
 * then kept per language for later calls. SheetLabeller takes an answer equal to the English as
 * nothing to translate, so a text without an entry simply stays as it is.
 */
#include "tools/gen_sample_bundle/CaptionWords.h"

#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SampleTexts.h"
#include "tests/support/tables/SkillFileRow.h"

#include <algorithm>

#include <cctype>
#include <iterator>
#include <map>

namespace {

// One row of the table: the English as the key, and what stands in its place in the other three
// languages. Rows are filled by position, so another language needs a field here, a value in every
// row and a branch in InLanguage.
struct Words {
    // The key, matched byte for byte, capitals included: "Take all" finds its row, "take all" does
    // not. It has to be unique, since a second row with the same English would not be reached.
    const char* english;
    // A word may equal the English, as "Blizzard" does in French. SheetLabeller::Translated then
    // sees no difference, so that word alone does not give a picture a French copy.
    const char* french;
    // SheetLabeller::NamesFit measures these words against their boxes, and one that is too wide
    // or too high makes the set's labelling report failure. A longer wording here can therefore
    // fail a set that passed before.
    const char* german;
    // Rows may share a translation: "Lock" and "Locked" both give "Chiuso". Nothing looks a row up
    // by its translation, so only the English must be unique.
    const char* italian;
};

// clang-format off
const Words kWords[] = {
    {"1 vs 1", "Duel", "Duell", "Duello"},
    {"Account", "Compte", "Konto", "Profilo"},
    {"Account login", "Connexion", "Anmelden", "Accedi"},
    {"Achieve", "Succès", "Erfolge", "Trofei"},
    {"Achievements", "Succès", "Erfolge", "Trofei"},
    {"Adventure", "Aventure", "Abenteuer", "Avventura"},
    {"After", "Après", "Danach", "Dopo"},
    {"All", "Tout", "Alle", "Tutti"},
    {"Army", "Armée", "Armee", "Esercito"},
    {"Arrow", "Pluie", "Pfeile", "Frecce"},
    {"Arrow rain", "Pluie flèches", "Pfeilregen", "Frecce"},
    {"Atk", "Att", "Ang", "Att"},
    {"Attack", "Attaque", "Angriff", "Attacco"},
    {"Attendance", "Présence", "Tagesbonus", "Presenze"},
    {"Auto equip", "Auto-équiper", "Auto-Ausrüsten", "Auto-equip."},
    {"Awaken", "Éveil", "Erwecken", "Risveglio"},
    {"Awakened", "Éveillé", "Erweckt", "Risvegliato"},
    {"Back", "Retour", "Zurück", "Indietro"},
    {"Bag", "Sac", "Tasche", "Borsa"},
    {"Bag slots", "Cases sac", "Taschenplätze", "Posti borsa"},
    {"Before", "Avant", "Vorher", "Prima"},
    {"Best", "Record", "Rekord", "Record"},
    {"Base hit", "Base touchée", "Basis bedroht", "Base colpita"},
    {"Base HP", "PV base", "Basis-LP", "PS base"},
    {"Battle", "Combat", "Kampf", "Lotta"},
    {"Battle cry", "Cri de guerre", "Kampfschrei", "Grido"},
    {"Beat", "Battre", "Siegen", "Vinci"},
    {"Blizzard", "Blizzard", "Eissturm", "Bufera"},
    {"Blue", "Bleu", "Blau", "Blu"},
    {"Body", "Corps", "Körper", "Corpo"},
    {"Boot", "Bottes", "Schuhe", "Scarpe"},
    {"Boss", "Boss", "Boss", "Boss"},
    {"Buy", "Acheter", "Kaufen", "Compra"},
    {"Buy step", "Acheter", "Kaufen", "Compra"},
    {"Call a friend", "Appeler ami", "Freund rufen", "Chiama amico"},
    {"Camp", "Camp", "Lager", "Campo"},
    {"Cancel", "Annuler", "Abbrechen", "Annulla"},
    {"Categories", "Catégories", "Kategorien", "Categorie"},
    {"Challenge", "Défi", "Fordern", "Sfida"},
    {"Chaos mode", "Mode chaos", "Chaosmodus", "Modo caos"},
    {"Choose", "Choisir", "Wählen", "Scegli"},
    {"Choose language", "Choix de langue", "Sprache wählen", "Scegli lingua"},
    {"Choose pet", "Choix animal", "Tier wählen", "Scegli bestia"},
    {"Chosen", "Choisi", "Dabei", "Scelto"},
    {"Chosen friend", "Ami choisi", "Gewählter Freund", "Amico scelto"},
    {"Claim", "Récup", "Holen", "Tieni"},
    {"Clear the world before", "Finis le monde d'avant", "Erst Welt davor schaffen", "Finisci il mondo prima"},
    {"Co-op", "Coop", "Koop", "Coop"},
    {"Combine", "Fusionner", "Verschmelzen", "Fondi"},
    {"Confirm", "Valider", "Bestätigen", "Conferma"},
    {"Credits", "Crédits", "Mitwirkende", "Riconoscimenti"},
    {"Crit", "Crit", "Krit", "Crit"},
    {"Crt+", "Crt+", "Krt+", "Crt+"},
    {"Customer support", "Service client", "Kundendienst", "Assistenza clienti"},
    {"Daily missions", "Missions du jour", "Tagesmissionen", "Missioni del giorno"},
    {"Day", "Jour", "Tag", "Giorno"},
    {"Days", "Jour", "Tage", "gg"},
    {"Deck", "Deck", "Kader", "Mazzo"},
    {"Deck slots", "Cases deck", "Kaderplätze", "Posti mazzo"},
    {"Def", "Déf", "Abw", "Dif"},
    {"Defence", "Défense", "Verteidigung", "Difesa"},
    {"Defence result", "Résultat défense", "Verteidigungsergebnis", "Risultato difesa"},
    {"Details", "Détails", "Details", "Dettagli"},
    {"Done", "Fait", "Fertig", "Fatto"},
    {"Draw", "Tirage", "Ziehen", "Estrai"},
    {"Drop", "Ôter", "Weg", "Via"},
    {"Effects", "Effets", "Effekte", "Effetti"},
    {"Empty", "Vide", "Leer", "Vuoto"},
    {"Enemies", "Ennemis", "Feinde", "Nemici"},
    {"Enemy base", "Leur base", "Feindbasis", "Loro base"},
    {"Enemy behind - walk back", "Ennemi au dos - reviens", "Feind hinten - geh zurück", "Nemico dietro - torna indietro"},
    {"Enter", "Entrer", "Betreten", "Entra"},
    {"Equip", "Équiper", "Anlegen", "Equipaggia"},
    {"Equipment", "Équipement", "Ausrüstung", "Equipaggiamento"},
    {"Equipped", "Équipé", "Angelegt", "Equipaggiato"},
    {"EXP", "EXP", "EP", "ESP"},
    {"Finished", "Terminé", "Beendet", "Finito"},
    {"Fire field", "Champ de feu", "Feuerfeld", "Incendio"},
    {"First world", "Premier monde", "Erste Welt", "Primo mondo"},
    {"Friend", "Ami", "Freund", "Amico"},
    {"Friends", "Amis", "Freunde", "Amici"},
    {"Friends attacks", "Attaques amis", "Angriffe Freunde", "Attacchi amici"},
    {"FX off", "Effets non", "Effekte aus", "Effetti no"},
    {"FX on", "Effets oui", "Effekte an", "Effetti sì"},
    {"Game guide", "Guide du jeu", "Spielanleitung", "Guida al gioco"},
    {"Games", "Jeux", "Spiel", "Gioco"},
    {"Get ready", "Préparez-vous", "Sei bereit", "Preparati"},
    {"Gifts off", "Dons non", "Gaben aus", "Regali no"},
    {"Gifts on", "Dons oui", "Gaben an", "Regali sì"},
    {"Give up", "Abandonner", "Aufgeben", "Arrenditi"},
    {"Guard base", "Garde la base", "Schütze Basis", "Difendi base"},
    {"Hard mode", "Mode difficile", "Schwer", "Difficile"},
    {"Helm", "Casque", "Helm", "Elmo"},
    {"Help", "Aide", "Hilfe", "Aiuto"},
    {"Help pages", "Pages d'aide", "Hilfeseiten", "Pagine di aiuto"},
    {"Hero", "Héros", "Held", "Eroe"},
    {"Heroine", "Héroïne", "Heldin", "Eroina"},
    {"High", "Haut", "Hoch", "Alto"},
    {"Hold here", "Maintiens ici", "Hier halten", "Tieni qui"},
    {"Hold left", "Appui gauche", "Links halten", "A sinistra!"},
    {"Hold right", "Appui droite", "Rechts halten", "A destra!"},
    {"HP", "PV", "LP", "PS"},
    {"Int", "Int", "Int", "Int"},
    {"Interval", "Cadence", "Abstand", "Cadenza"},
    {"Invite", "Inviter", "Einladen", "Invita"},
    {"Invited", "Invité", "Eingeladen", "Invitato"},
    {"Item options", "Options d'objet", "Optionen", "Opzioni oggetto"},
    {"Items", "Objets", "Gegenstände", "Oggetti"},
    {"Join", "Rejoindre", "Beitreten", "Unisciti"},
    {"Language", "Langue", "Sprache", "Lingua"},
    {"Leaf", "Feuille", "Blatt", "Foglia"},
    {"Leaf per spin", "Feuille par tour", "Blatt pro Zug", "Foglia per giro"},
    {"Leaves", "Feuilles", "Blätter", "Foglie"},
    {"Left", "Reste", "Übrig", "Resta"},
    {"Level", "Niveau", "Stufe", "Livello"},
    {"Level up", "Niveau sup.", "Aufstieg", "Sali di livello"},
    {"Line(s)", "Ligne(s)", "Reihe(n)", "Riga/e"},
    {"Loading", "Chargement", "Lädt", "Caricamento"},
    {"Lock", "Fermé", "Zu", "Chiuso"},
    {"Locked", "Fermé", "Zu", "Chiuso"},
    {"Log in", "Connexion", "Anmelden", "Accedi"},
    {"Log out", "Déconnexion", "Abmelden", "Esci"},
    {"Lose", "Perdu", "K.o.", "Persa"},
    {"Lost", "Raté", "Pech", "Male"},
    {"Luck", "Chance", "Glück", "Fortuna"},
    {"Lottery", "Loterie", "Lotterie", "Lotteria"},
    {"Low", "Bas", "Min", "Min"},
    {"Lv", "Nv", "St", "Lv"},
    {"Lv 5 pets", "Anim. nv5", "Tiere St5", "Bestie L5"},
    {"Max", "Max", "Max", "Max"},
    {"Max level", "Niveau max", "Höchststufe", "Livello max"},
    {"Mid", "Moy", "Mit", "Med"},
    {"Mission", "Mission", "Auftrag", "Missione"},
    {"Missions", "Missions", "Aufträge", "Missioni"},
    {"MP", "PM", "MP", "PM"},
    {"Music", "Musique", "Musik", "Musica"},
    {"Music off", "Musique non", "Musik aus", "Musica no"},
    {"Music on", "Musique oui", "Musik an", "Musica sì"},
    {"Network", "Réseau", "Netzwerk", "Rete"},
    {"New level", "Niveau", "Neue Stufe", "Livello"},
    {"New options", "Nouv. options", "Neue Optionen", "Nuove opzioni"},
    {"Next", "Suivant", "Weiter", "Avanti"},
    {"No pet", "Aucun", "Kein", "Nessuno"},
    {"No slot", "Aucune case", "Kein Platz", "Nessun posto"},
    {"None", "Aucun", "Kein", "Nulla"},
    {"Normal mode", "Mode normal", "Normal", "Normale"},
    {"Not now", "Plus tard", "Später", "Più tardi"},
    {"Notice", "Avis", "Hinweis", "Avviso"},
    {"Notices", "Avis", "Infos", "Avvisi"},
    {"Now", "Avant", "Jetzt", "Ora"},
    {"Off", "Non", "Aus", "No"},
    {"Offers", "Offres", "Angebote", "Offerte"},
    {"OK", "OK", "OK", "OK"},
    {"On", "Oui", "An", "Sì"},
    {"Open", "Ouvert", "Offen", "Aperta"},
    {"Options", "Options", "Optionen", "Opzioni"},
    {"Owned", "Possédés", "Besitz", "Ottenuti"},
    {"Owner", "Hôte", "Besitzer", "Proprietario"},
    {"Pause", "Pause", "Pause", "Pausa"},
    {"Pet", "Animal", "Tier", "Bestia"},
    {"Pets", "Animaux", "Tiere", "Bestie"},
    {"Photo", "Photo", "Foto", "Foto"},
    {"Play as guest", "Jouer en invité", "Als Gast spielen", "Gioca come ospite"},
    {"Posts", "Lettres", "Post", "Posta"},
    {"Price", "Prix", "Preis", "Prezzo"},
    {"Privacy policy", "Confidentialité", "Datenschutz", "Privacy"},
    {"Pull", "Tirer", "Ziehen", "Tira"},
    {"Quit", "Quitter", "Beenden", "Esci"},
    {"Rank", "Rang", "Rang", "Pos."},
    {"Ranking", "Classement", "Rangliste", "Classifica"},
    {"Rankings", "Classements", "Ranglisten", "Classifiche"},
    {"Recommended", "Conseillé", "Empfohlen", "Consigliato"},
    {"Refine", "Améliorer", "Verbessern", "Potenzia"},
    {"Remind", "Rappeler", "Erinnern", "Ricorda"},
    {"Result", "Résultat", "Ergebnis", "Risultato"},
    {"Retry", "Rejouer", "Nochmal", "Riprova"},
    {"Reward", "Récompense", "Belohnung", "Premio"},
    {"Rewards", "Récompenses", "Belohnungen", "Premi"},
    {"Ring", "Anneau", "Ring", "Anello"},
    {"Rng", "Dist", "Weit", "Dist"},
    {"Score", "Score", "Punkte", "Punti"},
    {"Second world", "Second monde", "Zweite Welt", "Secondo mondo"},
    {"Sell", "Vendre", "Verkaufen", "Vendi"},
    {"Send", "Envoyer", "Senden", "Invia"},
    {"Sent", "Envoyé", "Gesendet", "Inviato"},
    {"Service", "Service", "Dienst", "Servizio"},
    {"Share", "Partager", "Teilen", "Condividi"},
    {"Shop", "Boutique", "Shop", "Negozio"},
    {"Special offers", "Offres spéciales", "Sonderangebote", "Offerte speciali"},
    {"Sign up", "Inscription", "Registrieren", "Registrati"},
    {"Skill", "Sort", "Zauber", "Magia"},
    {"Skills", "Sorts", "Zauber", "Magie"},
    {"Slot", "Case", "Platz", "Posto"},
    {"Slots", "Cases", "Plätze", "Posti"},
    {"Soul", "Âme", "Seele", "Anima"},
    {"Souls", "Âmes", "Seelen", "Anime"},
    {"Sound", "Son", "Ton", "Suono"},
    {"Spcl", "Spéc", "Spez", "Spec"},
    {"Spd", "Vit", "Tem", "Vel"},
    {"Speed", "Vitesse", "Tempo", "Velocità"},
    {"Spins", "Tours", "Züge", "Giri"},
    {"Stage", "Étape", "Etappe", "Tappa"},
    {"Stage info", "Infos étape", "Etappeninfo", "Info tappa"},
    {"Stages", "Étapes", "Etappen", "Tappe"},
    {"Step", "Palier", "Ebene", "Fase"},
    {"Star", "Étoile", "Stern", "Stella"},
    {"Start", "Jouer", "Los", "Gioca"},
    {"Stone", "Chute", "Steine", "Frana"},
    {"Stone fall", "Éboulement", "Steinschlag", "Frana"},
    {"Summon", "Invoquer", "Beschwören", "Evoca"},
    {"Summon units - break their base", "Invoque - détruis leur base", "Beschwören - die Basis zerstören", "Evoca unità - distruggi la base"},
    {"Summon units below - beat enemies", "Invoque en bas - bats les ennemis", "Unten beschwören - Feinde besiegen", "Evoca unità sotto - batti i nemici"},
    {"Support", "Soutien", "Hilfe", "Supporto"},
    {"Switch", "Changer", "Wechseln", "Cambia"},
    {"Take", "Prendre", "Nehmen", "Prendi"},
    {"Take all", "Tout", "Alle", "Tutto"},
    {"Take off", "Retirer", "Ablegen", "Togli"},
    {"Tap here", "Touche ici", "Hier tippen", "Tocca qui"},
    {"Tap to summon", "Invoque ici", "Beschwören", "Evoca unità"},
    {"Target", "Cible", "Ziel", "Bersaglio"},
    {"Terms of service", "Conditions", "Nutzungsbedingungen", "Termini di servizio"},
    {"Their turn", "Leur tour", "Ihr Zug", "Loro turno"},
    {"Time", "Temps", "Zeit", "Tempo"},
    {"Time x2", "Temps x2", "Zeit x2", "Tempo x2"},
    {"Time x3", "Temps x3", "Zeit x3", "Tempo x3"},
    {"Top rank", "Meilleur rang", "Bester Rang", "Primo posto"},
    {"Total", "Total", "Gesamt", "Totale"},
    {"Unit", "Unité", "Trupp", "Unità"},
    {"Upgrade", "Améliorer", "Verbessern", "Potenzia"},
    {"Upgrade failed", "Échec", "Fehlgeschlagen", "Fallito"},
    {"Upgraded", "Amélioré", "Verbessert", "Potenziato"},
    {"USD", "USD", "USD", "USD"},
    {"View", "Voir", "Zeigen", "Vedi"},
    {"Use a skill", "Lance un sort", "Zauber wirken", "Usa una magia"},
    {"Vibration", "Vibration", "Vibration", "Vibrazione"},
    {"Wait", "Attendre", "Warten", "Attendi"},
    {"Walk here >>", "Marche ici >>", "Lauf hierher >>", "Cammina qui >>"},
    {"Walk right", "Va à droite", "Nach rechts", "Vai a destra"},
    {"Weap", "Arme", "Waffe", "Arma"},
    {"Well done", "Bravo", "Gut gemacht", "Ben fatto"},
    {"Win", "Gagné", "Sieg", "Vinto"},
    {"Won", "Gain", "Sieg", "Bene"},
    {"World", "Monde", "Welt", "Mondo"},
    {"Your attacks", "Tes attaques", "Deine Angriffe", "I tuoi attacchi"},
    {"Your base", "Ta base", "Heimbasis", "Tua base"},
    {"Your row", "Ta ligne", "Deine Zeile", "La tua riga"},
    {"Your turn", "Ton tour", "Du bist dran", "Tocca a te"},
};
// clang-format on

const char* InLanguage(const Words& words, const std::string& language)
{
    // Only the exact codes match: "FR" or "fr-CA" passes all three tests and comes out as English.
    if (language == "fr")
        return words.french;
    if (language == "de")
        return words.german;
    if (language == "it")
        return words.italian;
    // CaptionWords::In answers "en" before it gets to the table, so this serves codes that have no
    // column. A counted name comes back unchanged for them too, "Day" joined to " 3" again.
    return words.english;
}

// Cuts a name at its first space, in the English and in the translation alike: "Arrow rain" gives
// "Arrow". Hyphens and apostrophes do not end a word here.
std::string FirstWord(const std::string& name)
{
    // Without a space, find gives npos and substr takes the whole text, so a one-word name is its
    // own first word.
    return name.substr(0, name.find(' '));
}

// The sample skills' names, and the first word of each the battle's skill icons show.
std::map<std::string, std::string> SkillWords(const std::string& language)
{
    // Only the position ties these rows to the translated names on the next line, so both lists
    // must keep the same order. A skill put into the middle of one list alone would give every
    // later skill its neighbour's translation.
    const std::vector<testsupport::SkillFileRow> english = testsupport::MinimumGameData::SkillRows();
    const std::vector<std::string> theirs = testsupport::SampleTexts::Words(language).skillNames;
    std::map<std::string, std::string> words;
    // Stops at the end of the shorter list. With five rows and four translated names, the fifth
    // skill gets no entry of its own.
    for (size_t i = 0; i < english.size() && i < theirs.size(); ++i) {
        // emplace leaves an existing key alone, so if a full name equals an earlier skill's name
        // or first word, the earlier pairing stays.
        words.emplace(english[i].name, theirs[i]);
        // The short form must go in after the full name. For a one-word skill both keys are the
        // same, so this emplace does nothing and a translation of several words stays whole
        // instead of being cut to its first. Skills that begin with the same English word share
        // the short form of the first of them.
        words.emplace(FirstWord(english[i].name), FirstWord(theirs[i]));
    }
    return words;
}

// Finds the row whose English equals the text, or null when there is none. The pointer leads into
// the constant table, so it stays valid for the whole run and the caller has nothing to free.
const Words* Entry(const std::string& english)
{
    // Goes through the rows one by one. They are not in strict alphabetical order ("Base hit"
    // comes after "Best"), so a binary search could miss entries.
    const auto found = std::find_if(std::begin(kWords), std::end(kWords),
                                    [&english](const Words& words) { return english == words.english; });
    // The end of the array is not null but a pointer past the last row, so it is turned into null
    // here for the callers' plain tests.
    return found == std::end(kWords) ? nullptr : found;
}

} // namespace

// The first source that knows the text gives the answer, so a row in the table overrides a sample
// skill of the same name. To change what such a skill's label reads, change the row, not the
// sample texts.
std::string CaptionWords::In(const std::string& language, const std::string& english)
{
    // English leaves before the table, the sample data and the cache are touched.
    if (language == "en")
        return english;
    // The whole text goes first, so "Time x2" and "Lv 5 pets" get rows of their own. Neither would
    // count as a counted name below, as what follows its last space is not all digits.
    if (const Words* words = Entry(english))
        return InLanguage(*words, language);
    // A counted name ("Day 3", "Unit 12"): its words, then its number.
    const size_t space = english.rfind(' ');
    // For "Day 3" the last space is at 3 and the number starts at 4, below the size of 5. The size
    // check turns away a text that ends in a space, because all_of is true for an empty range. The
    // lambda takes unsigned char because isdigit is undefined for the negative values that bytes
    // of accented letters can have as plain char.
    if (space != std::string::npos && space + 1 < english.size() &&
        std::all_of(english.begin() + static_cast<long>(space) + 1, english.end(),
                    [](unsigned char c) { return std::isdigit(c); })) {
        // The words before the number need a row themselves: "Unit 12" looks up "Unit" and gives
        // "Unité" plus " 12", the space coming along with the number. Without such a row the text
        // goes on to the skills' names, its number still in place.
        if (const Words* words = Entry(english.substr(0, space)))
            return InLanguage(*words, language) + english.substr(space);
    }
    // Lives for the whole run, so the sample data is paired at most once per language, although
    // the labeller asks for the same symbols several times. Changes to the sample texts after that
    // are not seen.
    static std::map<std::string, std::map<std::string, std::string>> skillWords;
    // Only texts that the table could not answer, whole or counted, get this far, so a language's
    // map is not built before one turns up.
    auto words = skillWords.find(language);
    // emplace returns the new element's iterator and a flag. Taking the iterator makes words point
    // at a filled entry on both paths.
    if (words == skillWords.end())
        words = skillWords.emplace(language, SkillWords(language)).first;
    // Full names and first words are keys of the same map, so one search covers both.
    const auto skill = words->second.find(english);
    // The unchanged text is the sign for "no translation": SheetLabeller::Translated compares the
    // answer with the English to tell whether a picture differs in this language.
    return skill == words->second.end() ? english : skill->second;
}
