/*
 * Writes the customer-support bundle: the string tables first, then a flat picture for each entry
 * of the image table. Write does both through one SdkBundleFixture and stops at the first file
 * that fails, putting its full path in the caller's string. Files written before a failure stay in
 * place.
 */
#include "tests/support/sdk/SampleSupportResources.h"

#include "tests/support/sdk/SdkBundleFixture.h"

namespace testsupport {
namespace {

// Names carry no extension here; Write adds the directory and the ending, so ImageIconBest becomes
// images/ImageIconBest.png. An entry that already ended in .png would get it twice.
constexpr SampleImage kSupportImages[] = {
    {"ImageMainBackground", 60, 60},
    {"ImageIconQuestionMark", SampleSupportResources::kIconSide, SampleSupportResources::kIconSide},
    {"ImageIconBest", SampleSupportResources::kIconSide, SampleSupportResources::kIconSide},
    {"ImageIconNotShow", SampleSupportResources::kErrorIconWidth, SampleSupportResources::kErrorIconHeight},
    {"ImageButtonYellowNormal", 137, 31},
    {"ImageButtonYellowHighlighted", 137, 31},
    {"ImageButtonGrayNormal", 137, 31},
    {"ImageButtonGrayHighlighted", 137, 31},
};

// Rows run key, English, French, German, Italian. CVStringConfirm reads OK in all four, so it
// cannot show which language's table was read.
const SdkBundleFixture::LocalizedTexts& SupportTexts()
{
    static const SdkBundleFixture::LocalizedTexts texts = {
        {"CVStringCustomerService", "Customer Service", "Service client", "Kundendienst", "Assistenza clienti"},
        {"CVStringClose", "Close", "Fermer", "Schließen", "Chiudi"},
        {"CVStringBack", "Back", "Retour", "Zurück", "Indietro"},
        {"CVStringConfirm", "OK", "OK", "OK", "OK"},
        {"CVStringErrorTitle", "The page cannot be shown.", "Impossible d'afficher la page.",
         "Die Seite kann nicht angezeigt werden.", "Impossibile mostrare la pagina."},
        {"CVStringUnexpectedError", "Something went wrong. Please try again later.",
         "Un problème est survenu. Réessayez plus tard.", "Etwas ist schiefgelaufen. Bitte versuche es später erneut.",
         "Qualcosa è andato storto. Riprova più tardi."},
    };
    return texts;
}

} // namespace

bool SampleSupportResources::Write(const std::string& applicationBundle, std::string* error)
{
    const SdkBundleFixture bundle(applicationBundle, "CVCustomerSupportResources.bundle");
    if (!bundle.WriteLocalizedStrings(SupportTexts())) {
        *error = "writing " + bundle.Path() + "/Localizable.plist failed";
        return false;
    }
    for (const SampleImage& image : kSupportImages) {
        // Kept in a variable because the failure message below names the same path as the write.
        const std::string path = std::string("images/") + image.name + ".png";
        if (!bundle.WriteImage(path, image.width, image.height)) {
            *error = "writing " + bundle.Path() + "/" + path + " failed";
            return false;
        }
    }
    // error is left untouched on this path.
    return true;
}

} // namespace testsupport
