#pragma once
// The game-info lookup of the SDK's web overlays and the dialogs it leads to. A page's
// "run" link names another game; the lookup asks the game-info service for the game's
// store address and URL scheme, then offers to run the game when the system can open its
// scheme, else to install it. Button 1 of a dialog opens the address outside the
// application; button 0 goes to the owner's answer. Any failure shows the network-error
// alert, which closes itself after one second. Texts come from the owner's resource bundle
// ("CVPopupResources.bundle" by default); without it only a debug line (or the owner's
// console line) is written and nothing is shown. The lookup stays alive
// while its request runs or a dialog of it is up.
// Main thread.

#include "port/ui/views/AlertViewDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace port {
namespace ui {
class AlertView;
}
} // namespace port

class CVGameInfoLookup : public port::ui::AlertViewDelegate, public std::enable_shared_from_this<CVGameInfoLookup> {
  public:
    using Text = std::optional<std::string>;
    using Answer = std::function<void()>;

    // The resource bundle (without ".bundle") and the keys of the dialogs' texts.
    struct Texts {
        const char* bundleName = "CVPopupResources";
        const char* networkError = "CVPopupNetworkError";
        const char* installMessage = "CVPopupDialogDownloadGameMessage";
        const char* installNegative = "CVPopupDialogDownloadGameNegativeText";
        const char* installPositive = "CVPopupDialogDownloadGamePositiveText";
        const char* runMessage = "CVPopupDialogStartGameMessage";
        const char* runNegative = "CVPopupDialogStartGameNegativeText";
        const char* runPositive = "CVPopupDialogStartGamePositiveText";
    };

    struct Options {
        // The class named in the debug lines.
        const char* ownerName = "";
        // The service's base address ("game_info_url").
        Text gameUrl;
        // Button 0 of the install or run dialog.
        Answer negativeAnswer;
        // Whether the run dialog writes the missing-bundle line.
        bool runDialogLogsMissingBundle = true;
        // When set, the missing-bundle line is this console line, written whatever the
        // logging switch, and no debug line is written at any step.
        const char* missingBundleConsoleLine = nullptr;
        Texts texts;
    };

    static constexpr int kInstallDialogTag = 1;
    static constexpr int kRunDialogTag = 2;
    static constexpr double kErrorAlertSeconds = 1.0;

    static std::shared_ptr<CVGameInfoLookup> init(Options options);

    // GETs "<gameUrl>/extend?gameCode=<code>"; without a service address the error alert.
    void getGameInfo(const std::string& gameCode);
    bool isInstalledGame(const std::string& appSchema) const;
    void showInstallGameDialog();
    void showRunGameDialog();
    // The network-error alert, without buttons, dismissed by closeErrorAlert a second later.
    void showErrorDialog();
    void closeErrorAlert(port::ui::AlertView& alert);

    // The store address and the launch address ("<scheme>://") of the last reply.
    const Text& appUrl() const { return m_appUrl; }
    const Text& appSchema() const { return m_appSchema; }

    void ClickedButtonAtIndex(port::ui::AlertView& alert, int buttonIndex) override;
    void DidDismiss(port::ui::AlertView& alert, int buttonIndex) override;

  private:
    explicit CVGameInfoLookup(Options options);

    void TakeReply(const std::optional<std::vector<uint8_t>>& body);
    void ShowDialog(int tag, const char* messageKey, const char* negativeKey, const char* positiveKey,
                    bool logsMissingBundle);
    void Log(int line, const std::string& message) const;
    void LogMissingBundle(int line) const;

    Options m_options;
    Text m_appUrl;
    Text m_appSchema;
    // Held while dialogs of this lookup are up.
    std::shared_ptr<CVGameInfoLookup> m_self;
    int m_openDialogs = 0;
};
