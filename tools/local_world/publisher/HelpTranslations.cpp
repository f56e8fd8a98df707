/*
 * Holds the translated help pages as constant tables, one function for each language, and picks a
 * table by language code. A table is built the first time its language is asked for and then lives
 * until the program ends, so callers get a reference and copy nothing. HelpSite searches the
 * chosen table by path and falls back to its own English rows when the path is not there. A row
 * left out here therefore shows up as an English page, not as an error.
 */
#include "tools/local_world/publisher/HelpTranslations.h"

namespace localworld {
namespace {

// The table is a static inside the function: the first call builds it and later calls return the
// same object. C++ makes that first initialisation safe when several request threads arrive
// together, and the table is const afterwards, so readers need no lock.
const std::vector<HelpPage>& French()
{
    // Each row gives path, title and body in the order of HelpPage's fields. The path must equal
    // the English one character for character, because HelpSite compares whole strings:
    // "/guide.asp" is found, "/Guide.asp" is not. Neighbouring string literals are joined with
    // nothing between them, so each piece that ends between two words carries its own trailing
    // space. The accented letters must reach the program as UTF-8, the charset HelpSite declares
    // when it sends the page.
    static const std::vector<HelpPage> pages = {
        {"/main.asp", "Questions fréquentes",
         "<p><b>Où ma progression est-elle gardée ?</b> Dans le monde local de cet ordinateur : sa base de données, "
         "dans le dossier du jeu, garde votre compte, vos étapes, vos objets et vos monnaies ; fermer le jeu ne fait "
         "rien perdre.</p>\n"
         "<p><b>Pourquoi ne puis-je pas jouer une étape ?</b> Une étape s'ouvre quand la précédente est réussie, et "
         "chaque étape coûte des âmes. Les âmes reviennent avec le temps, jusqu'à votre maximum.</p>\n"
         "<p><b>Comment obtenir du bleu et des feuilles ?</b> Les combats rapportent du bleu ; les feuilles "
         "s'achètent à la boutique. Les deux achètent des objets.</p>\n"
         "<p><b>Puis-je garder mon compte sur un autre ordinateur ?</b> Non : un compte invité ne vit que dans ce "
         "monde.</p>\n"},
        {"/consult.asp", "Assistance",
         "<p>Ceci est un monde local d'exemple : personne ne lit les messages envoyés d'ici, et personne d'autre ne "
         "peut voir votre compte.</p>\n"
         "<p>Si quelque chose ne va pas, fermez le jeu et relancez-le ; le monde garde ce qu'il a accepté. Le "
         "journal du monde, affiché là où il a été lancé, nomme chaque requête refusée et pourquoi.</p>\n"},
        {"/guide.asp", "Guide du jeu",
         "<p>Glimmerfolk est un jeu de rôle d'action vu de côté. Menez votre héros et vos unités d'armée à travers "
         "les étapes de la carte du monde ; réussissez une étape pour ouvrir la suivante.</p>\n"
         "<p>La campagne d'exemple a deux mondes. Trois étoiles à chaque étape du premier monde ouvrent son mode "
         "difficile, aux combats plus durs et aux meilleures récompenses.</p>\n"
         "<p>DÉFENSE s'ouvre une fois l'étape 4 du premier monde réussie : tenez votre base "
         "face aux vagues ennemies jusqu'à la fin de la barre de temps. DUEL affronte d'autres joueurs et exige "
         "un compte : on demande d'abord à un invité de s'inscrire.</p>\n"
         "<p>Chaque étape coûte des âmes, qui reviennent avec le temps. Les combats rapportent de l'expérience, du "
         "bleu et des objets. Équipez les objets, améliorez-les avec du bleu ou vendez ceux dont vous n'avez pas "
         "besoin. Les feuilles, l'autre monnaie de la boutique, achètent des objets spéciaux et des "
         "animaux.</p>\n"},
        {"/policy/terms_of_service.asp", "Conditions d'utilisation",
         "<p>Le jeu d'exemple Glimmerfolk se joue contre un monde local qui tourne sur cet ordinateur seulement. Il "
         "est offert pour essayer le jeu, tel quel, sans garantie.</p>\n"
         "<p>Les achats de la boutique passent par une imitation du magasin : aucun argent n'est prélevé, et les "
         "monnaies et objets n'ont aucune valeur hors de ce monde.</p>\n"},
        {"/policy/privacy_policy.asp", "Confidentialité",
         "<p>Le jeu ne parle qu'au monde local de cet ordinateur (127.0.0.1). Le monde garde votre compte, votre "
         "progression et vos achats dans sa base de données, dans le dossier du jeu, lisible par votre seul "
         "utilisateur.</p>\n"
         "<p>Rien n'est envoyé à personne d'autre : ni statistiques, ni publicité, ni autre serveur.</p>\n"},
    };
    return pages;
}

// Built on first use and shared from then on, like the French table. HelpPage holds bare pointers,
// which is sound here because they point to string literals, and those last as long as the
// program. Text put together at run time would need an owner that lives equally long.
const std::vector<HelpPage>& German()
{
    // The reader is addressed as "du" throughout, where the French pages use "vous". "Ihre
    // Datenbank" in the first answer is not the formal address: it means the world's own database
    // and is capitalised because a full sentence starts after the colon. The guide repeats facts
    // of the English text, such as stage 4 opening the defence mode and three stars opening the
    // hard mode, so a change to one of them has to be made in each language.
    static const std::vector<HelpPage> pages = {
        {"/main.asp", "Häufige Fragen",
         "<p><b>Wo wird mein Fortschritt gespeichert?</b> In der lokalen Welt auf diesem Computer: Ihre Datenbank im "
         "Ordner des Spiels speichert dein Konto, deine Etappen, Gegenstände und Währungen, also geht beim Beenden "
         "nichts verloren.</p>\n"
         "<p><b>Warum kann ich eine Etappe nicht spielen?</b> Eine Etappe öffnet sich, wenn die vorige geschafft ist, "
         "und jede Etappe kostet Seelen. Seelen kommen mit der Zeit zurück, bis zu deinem Höchstwert.</p>\n"
         "<p><b>Wie bekomme ich Blau und Blätter?</b> Kämpfe bringen Blau; Blätter gibt es im Laden. Mit beidem "
         "kaufst du Gegenstände.</p>\n"
         "<p><b>Kann ich mein Konto auf einem anderen Computer behalten?</b> Nein: Ein Gastkonto lebt nur in dieser "
         "Welt.</p>\n"},
        {"/consult.asp", "Kundendienst",
         "<p>Dies ist eine lokale Beispielwelt: Niemand liest Nachrichten, die von hier gesendet werden, und niemand "
         "sonst kann dein Konto sehen.</p>\n"
         "<p>Wenn etwas schiefgeht, beende das Spiel und starte es neu; die Welt behält, was sie angenommen hat. "
         "Das Protokoll der Welt, dort ausgegeben, wo sie gestartet wurde, nennt jede abgelehnte Anfrage und den "
         "Grund.</p>\n"},
        {"/guide.asp", "Spielanleitung",
         "<p>Glimmerfolk ist ein Action-Rollenspiel in Seitenansicht. Führe deinen Helden und deine Armee-Einheiten "
         "durch die Etappen der Weltkarte; schaffe eine Etappe, um die nächste zu öffnen.</p>\n"
         "<p>Die Beispielkampagne hat zwei Welten. Drei Sterne in jeder Etappe der ersten Welt öffnen ihren "
         "schweren Modus, mit härteren Kämpfen und besseren Belohnungen.</p>\n"
         "<p>VERTEIDIGUNG öffnet, sobald Etappe 4 der ersten Welt geschafft ist: Halte deine Basis "
         "gegen die feindlichen Wellen, bis der Zeitbalken abgelaufen ist. DUELL kämpft gegen andere Spieler und "
         "braucht ein Konto: Ein Gast wird zuerst gebeten, sich zu registrieren.</p>\n"
         "<p>Jede Etappe kostet Seelen, die mit der Zeit zurückkommen. Kämpfe bringen Erfahrung, Blau und "
         "Gegenstände. Rüste Gegenstände aus, verbessere sie mit Blau oder verkaufe die, die du nicht brauchst. "
         "Blätter, die andere Währung des Ladens, kaufen besondere Gegenstände und Tiere.</p>\n"},
        {"/policy/terms_of_service.asp", "Nutzungsbedingungen",
         "<p>Das Beispielspiel Glimmerfolk wird gegen eine lokale Welt gespielt, die nur auf diesem Computer läuft. "
         "Es wird zum Ausprobieren angeboten, so wie es ist, ohne Gewähr.</p>\n"
         "<p>Käufe im Laden laufen über einen Nachbau des Stores: Es wird kein Geld abgebucht, und Währungen und "
         "Gegenstände haben außerhalb dieser Welt keinen Wert.</p>\n"},
        {"/policy/privacy_policy.asp", "Datenschutz",
         "<p>Das Spiel spricht nur mit der lokalen Welt auf diesem Computer (127.0.0.1). Die Welt speichert dein "
         "Konto, deinen Fortschritt und deine Käufe in ihrer Datenbank im Ordner des Spiels, lesbar nur für deinen "
         "Benutzer.</p>\n"
         "<p>Nichts wird an andere gesendet: keine Statistik, keine Werbung, kein anderer Server.</p>\n"},
    };
    return pages;
}

// The same lazy, shared table as the other two. A language added beside it needs its own function,
// a branch in HelpTranslations::In and an entry in PageLanguage::All, since a request header can
// only select a language listed there.
const std::vector<HelpPage>& Italian()
{
    // The Italian pages address the reader as "tu". The title is plain text for the page title and
    // the heading, while the body is markup with its own paragraphs; HelpSite adds the heading and
    // the surrounding block, so a body must not bring its own. Row order has no effect on the
    // pages served, as they are found by path.
    static const std::vector<HelpPage> pages = {
        {"/main.asp", "Domande frequenti",
         "<p><b>Dove sono salvati i miei progressi?</b> Nel mondo locale di questo computer: il suo database, nella "
         "cartella del gioco, conserva il tuo account, le tappe, gli oggetti e le valute, quindi chiudere il gioco "
         "non fa perdere nulla.</p>\n"
         "<p><b>Perché non posso giocare una tappa?</b> Una tappa si apre quando hai superato quella prima, e ogni "
         "tappa costa anime. Le anime tornano col tempo, fino al tuo massimo.</p>\n"
         "<p><b>Come ottengo blu e foglie?</b> Le battaglie danno blu; le foglie si comprano al negozio. Con "
         "entrambi si comprano oggetti.</p>\n"
         "<p><b>Posso tenere il mio account su un altro computer?</b> No: un account ospite vive solo in questo "
         "mondo.</p>\n"},
        {"/consult.asp", "Assistenza",
         "<p>Questo è un mondo locale di esempio: nessuno legge i messaggi inviati da qui, e nessun altro può vedere "
         "il tuo account.</p>\n"
         "<p>Se qualcosa va storto, chiudi il gioco e avvialo di nuovo; il mondo conserva ciò che ha accettato. Il "
         "registro del mondo, stampato dove è stato avviato, indica ogni richiesta rifiutata e il motivo.</p>\n"},
        {"/guide.asp", "Guida del gioco",
         "<p>Glimmerfolk è un gioco di ruolo d'azione a scorrimento laterale. Guida il tuo eroe e le unità del tuo "
         "esercito attraverso le tappe della mappa del mondo; supera una tappa per aprire la successiva.</p>\n"
         "<p>La campagna di esempio ha due mondi. Tre stelle in ogni tappa del primo mondo aprono la sua modalità "
         "difficile, con battaglie più dure e ricompense migliori.</p>\n"
         "<p>DIFESA si apre una volta superata la tappa 4 del primo mondo: difendi la tua base "
         "dalle ondate nemiche finché la barra del tempo non si esaurisce. DUELLO affronta altri giocatori e "
         "richiede un profilo: a un ospite viene chiesto prima di registrarsi.</p>\n"
         "<p>Ogni tappa costa anime, che tornano col tempo. Le battaglie danno esperienza, blu e oggetti. Equipaggia "
         "gli oggetti, potenziali con il blu o vendi quelli che non ti servono. Le foglie, l'altra valuta del "
         "negozio, comprano oggetti speciali e bestie.</p>\n"},
        {"/policy/terms_of_service.asp", "Termini di servizio",
         "<p>Il gioco di esempio Glimmerfolk si gioca contro un mondo locale che gira solo su questo computer. È "
         "offerto per provare il gioco, così com'è, senza garanzia.</p>\n"
         "<p>Gli acquisti nel negozio passano per una simulazione dello store: non viene addebitato denaro, e valute "
         "e oggetti non hanno valore fuori da questo mondo.</p>\n"},
        {"/policy/privacy_policy.asp", "Privacy",
         "<p>Il gioco parla solo con il mondo locale di questo computer (127.0.0.1). Il mondo conserva il tuo "
         "account, i progressi e gli acquisti nel suo database, nella cartella del gioco, leggibile solo dal tuo "
         "utente.</p>\n"
         "<p>Nulla viene inviato ad altri: niente statistiche, niente pubblicità, nessun altro server.</p>\n"},
    };
    return pages;
}

} // namespace

// The code must match exactly: "fr" finds a table, while "FR" and "fr-CA" get the empty list.
// PageLanguage does the lower-casing and cutting beforehand for the help route. "en" also gets the
// empty list, which is how the English rows in HelpSite come to be used.
const std::vector<HelpPage>& HelpTranslations::In(const std::string& language)
{
    // The function returns a reference, so the empty answer must be an object that outlives the
    // call; a temporary vector would leave the caller with a dangling reference.
    static const std::vector<HelpPage> none;
    // Only the function of the requested language is called, so the other tables are not built
    // until someone asks for them.
    if (language == "fr")
        return French();
    if (language == "de")
        return German();
    // Both choices are existing const vectors, so the conditional yields a reference to one of
    // them. Writing a fresh vector in place of `none` would make it yield a temporary copy
    // instead.
    return language == "it" ? Italian() : none;
}

} // namespace localworld
