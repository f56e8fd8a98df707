/*
 * Writes the popup bundle in three steps: the string tables, the images that exist once per style,
 * and the images without a style. Each image path is built once and used both for the write and
 * for the failure message. The steps stop at the first failure and leave earlier files in place.
 */
#include "tests/support/sdk/SamplePopupResources.h"

#include "tests/support/sdk/SdkBundleFixture.h"

namespace testsupport {
namespace {

// The popup view's images, under each style's prefix. The close button's art is twice the
// button's size, as its caption is drawn in at 30 points.
constexpr SampleImage kStyledImages[] = {
    {"bottom_bar.png", 720, 45}, {"close_default.png", 124, 66}, {"close_touch.png", 124, 66},
    {"check_off.png", 32, 33},   {"check_on.png", 32, 33},
};

// The notice board's images and the error page's icon.
constexpr SampleImage kPlainImages[] = {
    {"top_bar.png", 800, 45},
    {"modal_close_default.png", 45, 45},
    {"modal_close_touch.png", 45, 45},
    {"modal_back_default.png", 45, 45},
    {"modal_back_touch.png", 45, 45},
    {"ImageIconNotShow.png", SamplePopupResources::kIconWidth, SamplePopupResources::kIconHeight},
};

} // namespace

// Built on the first call and kept for the rest of the run, so callers may hold on to the
// reference. Write uses this same table, so words a test reads from here match those in the
// bundle. Rows run key, English, French, German, Italian.
const SdkBundleFixture::LocalizedTexts& SamplePopupResources::Texts()
{
    static const SdkBundleFixture::LocalizedTexts texts = {
        {"CVPopupClose", "Close", "Fermer", "Schließen", "Chiudi"},
        {"CVPopupNotShowToday", "Do not show again today", "Ne plus afficher aujourd'hui", "Heute nicht mehr zeigen",
         "Non mostrare più oggi"},
        {"CVPopupNetworkError", "The page cannot be shown. Please check the network connection.",
         "Impossible d'afficher la page. Vérifiez la connexion réseau.",
         "Die Seite kann nicht angezeigt werden. Bitte prüfe die Netzwerkverbindung.",
         "Impossibile mostrare la pagina. Controlla la connessione di rete."},
        {"CVPopupDialogDownloadGameMessage", "This game is not installed. Open its store page?",
         "Ce jeu n'est pas installé. Ouvrir sa page dans la boutique ?",
         "Dieses Spiel ist nicht installiert. Seine Seite im Store öffnen?",
         "Questo gioco non è installato. Aprire la sua pagina nello store?"},
        {"CVPopupDialogDownloadGameNegativeText", "Later", "Plus tard", "Später", "Più tardi"},
        {"CVPopupDialogDownloadGamePositiveText", "Install", "Installer", "Installieren", "Installa"},
        {"CVPopupDialogStartGameMessage", "Start this game now?", "Lancer ce jeu maintenant ?",
         "Dieses Spiel jetzt starten?", "Avviare questo gioco ora?"},
        {"CVPopupDialogStartGameNegativeText", "Later", "Plus tard", "Später", "Più tardi"},
        {"CVPopupDialogStartGamePositiveText", "Start", "Lancer", "Starten", "Avvia"},
        {"CVPopupNoticeTitle", "Notices", "Annonces", "Mitteilungen", "Avvisi"},
    };
    return texts;
}

bool SamplePopupResources::Write(const std::string& applicationBundle, std::string* error)
{
    const SdkBundleFixture bundle(applicationBundle, "CVPopupResources.bundle");
    // Stores the message and returns false, so a step can report and leave in a single return. It
    // captures by reference, which holds because the lambda does not outlive this call.
    auto fail = [&](const std::string& file) {
        *error = "writing " + bundle.Path() + "/" + file + " failed";
        return false;
    };
    if (!bundle.WriteLocalizedStrings(Texts()))
        return fail("Localizable.plist");
    // Five images under two prefixes make ten files, for example images/b_check_on.png and
    // images/w_check_on.png, both 32 by 33.
    for (const char* prefix : {"b_", "w_"}) {
        for (const SampleImage& image : kStyledImages) {
            const std::string path = std::string("images/") + prefix + image.name;
            if (!bundle.WriteImage(path, image.width, image.height))
                return fail(path);
        }
    }
    // These names get no prefix: top_bar.png goes to images/top_bar.png. WriteImage paints the
    // same flat grey for all of them, so images of equal size, such as the four modal buttons,
    // cannot be told apart by their pixels.
    for (const SampleImage& image : kPlainImages) {
        const std::string path = std::string("images/") + image.name;
        if (!bundle.WriteImage(path, image.width, image.height))
            return fail(path);
    }
    // error keeps whatever the caller had in it, so the return value is what tells success.
    return true;
}

} // namespace testsupport
