/*
 * Writes two resource bundles that share one image set and differ in their texts. Write calls
 * WriteBundle for the achievement bundle with its table, then for the coupon bundle with an empty
 * one; WriteBundle does the string tables first and the images after. A failure in either call
 * stops the work, and its message is the one the caller gets.
 */
#include "tests/support/sdk/SampleRewardResources.h"

#include "tests/support/sdk/SdkBundleFixture.h"

namespace testsupport {
namespace {

// Both bundles get this list, so a changed name or size here affects the achievement and coupon
// pages alike.
constexpr SampleImage kRewardImages[] = {
    {"top_bar.png", 800, 45},           {"modal_close_default.png", 45, 45}, {"modal_close_touch.png", 45, 45},
    {"modal_back_default.png", 45, 45}, {"modal_back_touch.png", 45, 45},
};

// Rows run key, English, French, German, Italian. The table is built on first use and then shared.
const SdkBundleFixture::LocalizedTexts& AchievementTexts()
{
    static const SdkBundleFixture::LocalizedTexts texts = {
        {"achievement_dialog_network_error", "The page cannot be shown. Please check the network connection.",
         "Impossible d'afficher la page. Vérifiez la connexion réseau.",
         "Die Seite kann nicht angezeigt werden. Bitte prüfe die Netzwerkverbindung.",
         "Impossibile mostrare la pagina. Controlla la connessione di rete."},
        {"achievement_dialog_downloadgame_message", "This game is not installed. Open its store page?",
         "Ce jeu n'est pas installé. Ouvrir sa page dans la boutique ?",
         "Dieses Spiel ist nicht installiert. Seine Seite im Store öffnen?",
         "Questo gioco non è installato. Aprire la sua pagina nello store?"},
        {"achievement_dialog_downloadgame_negative_button_text", "Later", "Plus tard", "Später", "Più tardi"},
        {"achievement_dialog_downloadgame_positive_button_text", "Install", "Installer", "Installieren", "Installa"},
        {"achievement_dialog_startgame_message", "Start this game now?", "Lancer ce jeu maintenant ?",
         "Dieses Spiel jetzt starten?", "Avviare questo gioco ora?"},
        {"achievement_dialog_startgame_negative_button_text", "Later", "Plus tard", "Später", "Più tardi"},
        {"achievement_dialog_startgame_positive_button_text", "Start", "Lancer", "Starten", "Avvia"},
    };
    return texts;
}

// name is the bundle's directory under applicationBundle. Empty texts still produce the string
// tables, each holding an empty dictionary, so a bundle has the same set of files whichever table
// is passed.
bool WriteBundle(const std::string& applicationBundle, const char* name, const SdkBundleFixture::LocalizedTexts& texts,
                 std::string* error)
{
    const SdkBundleFixture bundle(applicationBundle, name);
    auto fail = [&](const std::string& file) {
        *error = "writing " + bundle.Path() + "/" + file + " failed";
        return false;
    };
    if (!bundle.WriteLocalizedStrings(texts))
        return fail("Localizable.plist");
    for (const SampleImage& image : kRewardImages) {
        const std::string path = std::string("images/") + image.name;
        if (!bundle.WriteImage(path, image.width, image.height))
            return fail(path);
    }
    return true;
}

} // namespace

bool SampleRewardResources::Write(const std::string& applicationBundle, std::string* error)
{
    // The && skips the coupon bundle once the achievement bundle has failed, so the first message
    // is not overwritten.
    return WriteBundle(applicationBundle, kAchievementBundle, AchievementTexts(), error) &&
           WriteBundle(applicationBundle, kCouponBundle, {}, error);
}

} // namespace testsupport
