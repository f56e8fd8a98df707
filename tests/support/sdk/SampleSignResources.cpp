/*
 * Builds the account screens' bundle: translated texts and a spinner drawn pixel by pixel. Write
 * first checks that SignTexts has a row for each key in SdkBundleFixture::SignResourceKeys, then
 * writes the tables, then renders and writes the spinner frames one after another. Since the check
 * comes before any file is written, a missing text leaves the bundle untouched. SpinnerFrame
 * depends on nothing but its frame number, so frames can be drawn in any order.
 */
#include "tests/support/sdk/SampleSignResources.h"

#include "tests/support/sdk/SdkBundleFixture.h"

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <vector>

namespace testsupport {
namespace {

// Eight dots lie 45 degrees apart. The fade step of 28 in SpinnerFrame is tied to this count: with
// more than ten dots the faintest alpha would fall below zero and wrap to a bright value.
constexpr int kDots = 8;
// With the dot radius this reaches 13 + 3.5 = 16.5 pixels from the centre, inside the 18.5 that
// half the frame gives, so no dot is cut off at the edge.
constexpr double kRingRadius = 13;
// Neighbouring dot centres are 2 * 13 * sin(22.5 degrees), about 9.95 pixels, apart. Two radii
// make 7, so dots do not overlap and their drawing order does not matter.
constexpr double kDotRadius = 3.5;

// Rows run key, English, French, German, Italian. Some, such as CVFacebookNoticeUpper and
// CVStringConfirm, read the same in all four languages, so they cannot show a test which table was
// used.
const SdkBundleFixture::LocalizedTexts& SignTexts()
{
    static const SdkBundleFixture::LocalizedTexts texts = {
        {"CVEmailVerification", "Verify your e-mail", "Vérifier votre e-mail", "E-Mail bestätigen",
         "Verifica la tua e-mail"},
        {"CVFacebookAccountNoticeContent", "Sign in with that Facebook account to continue.",
         "Connectez-vous avec ce compte Facebook pour continuer.",
         "Melde dich mit diesem Facebook-Konto an, um fortzufahren.",
         "Accedi con quell'account Facebook per continuare."},
        {"CVFacebookAccountNoticeTitle", "This device's account uses Facebook",
         "Le compte de cet appareil utilise Facebook", "Das Konto dieses Geräts nutzt Facebook",
         "L'account di questo dispositivo usa Facebook"},
        {"CVFacebookAccountNoticeTitleDesc", "It is linked to the Facebook account:", "Il est lié au compte Facebook :",
         "Es ist mit diesem Facebook-Konto verbunden:", "È collegato all'account Facebook:"},
        {"CVFacebookAnotherAccountNoticeContent", "Do you want to sign in with this Facebook account instead?",
         "Voulez-vous plutôt vous connecter avec ce compte Facebook ?",
         "Möchtest du dich stattdessen mit diesem Facebook-Konto anmelden?",
         "Vuoi invece accedere con questo account Facebook?"},
        {"CVFacebookAnotherAccountNoticeTitle", "You signed in with another Facebook account than before:",
         "Vous vous êtes connecté avec un autre compte Facebook qu'avant :",
         "Du hast dich mit einem anderen Facebook-Konto angemeldet als zuvor:",
         "Hai effettuato l'accesso con un account Facebook diverso da prima:"},
        {"CVFacebookCannotUseDesc", "This Facebook account belongs to another player and cannot be used here.",
         "Ce compte Facebook appartient à un autre joueur et ne peut pas être utilisé ici.",
         "Dieses Facebook-Konto gehört einem anderen Spieler und kann hier nicht verwendet werden.",
         "Questo account Facebook appartiene a un altro giocatore e non può essere usato qui."},
        {"CVFacebookNoticeUpper", "Facebook", "Facebook", "Facebook", "Facebook"},
        {"CVFailPhoneNumberHasUpdated", "Your phone number could not be changed.",
         "Votre numéro de téléphone n'a pas pu être changé.", "Deine Telefonnummer konnte nicht geändert werden.",
         "Non è stato possibile cambiare il tuo numero di telefono."},
        {"CVPasswordHasUpdated", "Your password has been changed.", "Votre mot de passe a été changé.",
         "Dein Passwort wurde geändert.", "La tua password è stata cambiata."},
        {"CVPasswordUpdated", "Password changed", "Mot de passe changé", "Passwort geändert", "Password cambiata"},
        {"CVPhoneNumberHasUpdated", "Your phone number has been changed.", "Votre numéro de téléphone a été changé.",
         "Deine Telefonnummer wurde geändert.", "Il tuo numero di telefono è stato cambiato."},
        {"CVPhoneNumberUpdated", "Phone number changed", "Numéro de téléphone changé", "Telefonnummer geändert",
         "Numero di telefono cambiato"},
        {"CVSignInNowAlertContent", "Make a new account, or sign in to the one you have?",
         "Créer un nouveau compte, ou vous connecter à celui que vous avez ?",
         "Ein neues Konto anlegen oder bei deinem bestehenden anmelden?",
         "Creare un nuovo account o accedere a quello che hai?"},
        {"CVStringChangeEmail", "Change E-mail", "Changer d'e-mail", "E-Mail ändern", "Cambia e-mail"},
        {"CVStringChangePassword", "Change Password", "Changer de mot de passe", "Passwort ändern", "Cambia password"},
        {"CVStringChangePhoneNumber", "Change Phone Number", "Changer de numéro", "Telefonnummer ändern",
         "Cambia numero di telefono"},
        {"CVStringClose", "Close", "Fermer", "Schließen", "Chiudi"},
        {"CVStringConfirm", "OK", "OK", "OK", "OK"},
        {"CVStringContinueLogin", "Sign In", "Se connecter", "Anmelden", "Accedi"},
        {"CVStringFindEmail", "Find Your ID", "Retrouver votre identifiant", "Kennung finden", "Trova il tuo ID"},
        {"CVStringFindPassword", "Find Your Password", "Retrouver votre mot de passe", "Passwort finden",
         "Trova la tua password"},
        {"CVStringLogin", "Sign In", "Se connecter", "Anmelden", "Accedi"},
        {"CVStringNetworkError", "Network Error", "Erreur réseau", "Netzwerkfehler", "Errore di rete"},
        {"CVStringNetworkErrorDescription", "Check your connection and try again.",
         "Vérifiez votre connexion et réessayez.", "Prüfe deine Verbindung und versuche es erneut.",
         "Controlla la connessione e riprova."},
        {"CVStringNewAccount", "New Account", "Nouveau compte", "Neues Konto", "Nuovo account"},
        {"CVStringNo", "No", "Non", "Nein", "No"},
        {"CVStringPasswordChangeComplete", "Password Changed", "Mot de passe changé", "Passwort geändert",
         "Password cambiata"},
        {"CVStringPasswordChangeLoginAgain", "Please sign in again with your new password.",
         "Reconnectez-vous avec votre nouveau mot de passe.", "Bitte melde dich mit deinem neuen Passwort erneut an.",
         "Accedi di nuovo con la nuova password."},
        {"CVStringProfileName", "Profile", "Profil", "Profil", "Profilo"},
        {"CVStringReload", "Reload", "Recharger", "Neu laden", "Ricarica"},
        {"CVStringRetry", "Retry", "Réessayer", "Erneut versuchen", "Riprova"},
        {"CVStringShowPolicy", "Privacy Policy", "Confidentialité", "Datenschutz", "Privacy"},
        {"CVStringShowStipulation", "Terms of Service", "Conditions d'utilisation", "Nutzungsbedingungen",
         "Termini di servizio"},
        {"CVStringSignUp", "Sign Up", "S'inscrire", "Registrieren", "Registrati"},
        {"CVStringVerifyPhoneNumber", "Verify Phone Number", "Vérifier le numéro", "Telefonnummer bestätigen",
         "Verifica il numero"},
        {"CVStringYes", "Yes", "Oui", "Ja", "Sì"},
        {"CVVerificationEmailSent", "We sent you a verification e-mail.",
         "Nous vous avons envoyé un e-mail de vérification.", "Wir haben dir eine Bestätigungs-E-Mail gesendet.",
         "Ti abbiamo inviato un'e-mail di verifica."},
    };
    return texts;
}

// Frame `frame`: a ring of dots, the one at `frame` brightest and the ones behind it fading.
std::vector<uint8_t> SpinnerFrame(int frame)
{
    constexpr int side = SampleSignResources::kFrameSide;
    // Starts fully transparent; pixels outside the dots keep alpha 0, so what lies behind the
    // spinner shows through. A side of 37 gives 37 * 37 * 4 = 5476 bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4, 0);
    // 18.5 for a side of 37, which is the middle of the centre pixel. Dividing by 2.0 keeps the
    // half that integer division would drop.
    const double centre = side / 2.0;
    for (int dot = 0; dot < kDots; ++dot) {
        // Subtracting a quarter turn puts dot 0 at the top, at (18.5, 5.5). As y grows downwards,
        // rising angles run clockwise: dot 2 is at the right, at (31.5, 18.5).
        const double angle = 2 * M_PI * dot / kDots - M_PI / 2;
        const double dotX = centre + kRingRadius * std::cos(angle);
        const double dotY = centre + kRingRadius * std::sin(angle);
        // How many steps this dot trails the lit one. Adding kDots keeps the left side positive,
        // as % in C++ keeps the sign of a negative operand: frame 0 and dot 7 give (0 - 7 + 8) % 8
        // = 1, where the sum without it would give -7.
        const int behind = (frame - dot + kDots) % kDots;
        // Full for the lit dot and 28 less for each step behind: 255, 227, 199 and so on down to
        // 59 for the dot seven steps behind, which is the one to light next.
        const auto alpha = static_cast<uint8_t>(255 - behind * 28);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // Measures from the middle of the pixel, hence the 0.5: pixel (18, 5) lies right
                // on the centre of dot 0. A pixel is either wholly in a dot or out of it, so the
                // edges are not smoothed.
                if (std::hypot(x + 0.5 - dotX, y + 0.5 - dotY) > kDotRadius)
                    continue;
                // Rows run from the top with four bytes a pixel, so pixel (18, 5) starts at (5 *
                // 37 + 18) * 4 = 812.
                uint8_t* pixel = &rgba[(static_cast<size_t>(y) * side + x) * 4];
                // All dots are white; the fade is carried by alpha alone.
                pixel[0] = pixel[1] = pixel[2] = 255;
                pixel[3] = alpha;
            }
        }
    }
    return rgba;
}

} // namespace

bool SampleSignResources::Write(const std::string& applicationBundle, std::string* error)
{
    // SdkBundleFixture::WriteSignResources uses the same directory name, so under one application
    // bundle both write the same base table and spinner files, and the later call replaces the
    // earlier base table.
    const SdkBundleFixture bundle(applicationBundle, SdkBundleFixture::kSignResources);
    auto fail = [&](const std::string& file) {
        *error = "writing " + bundle.Path() + "/" + file + " failed";
        return false;
    };
    // Catches a key added to the fixture's list without a text here. The other way round is not
    // checked: a row whose key is not in the list is written like the rest.
    for (const std::string& key : SdkBundleFixture::SignResourceKeys()) {
        const auto& texts = SignTexts();
        if (std::none_of(texts.begin(), texts.end(), [&key](const LocalizedText& text) { return key == text.key; }))
            return fail("Localizable.plist (no text for " + key + ")");
    }
    if (!bundle.WriteLocalizedStrings(SignTexts()))
        return fail("Localizable.plist");
    // The frame count comes from the fixture, not from kDots. SpinnerFrame repeats after kDots
    // frames, so the loop of the animation closes without a jump only while the count is a
    // multiple of kDots.
    for (int frame = 0; frame < SdkBundleFixture::kSpinnerFrames; ++frame) {
        const std::string path = SdkBundleFixture::SpinnerFramePath(frame);
        if (!bundle.WritePicture(path, kFrameSide, kFrameSide, SpinnerFrame(frame)))
            return fail(path);
    }
    return true;
}

} // namespace testsupport
