/*
 * Looks up a game by its code and offers to run or install it. getGameInfo sends the request,
 * TakeReply stores the two addresses from the reply and picks a dialog by whether the system can
 * open the scheme, and ClickedButtonAtIndex opens the address that belongs to the dialog's tag. A
 * missing service address or unusable reply leads to the error alert instead. The request and
 * timer closures, and m_self while dialogs are up, hold the object, so a caller need not keep it.
 */
#include "sdk/notices/CVGameInfoLookup.h"

#include "port/core/PlatformLog.h"
#include "port/plist/ResourceBundle.h"
#include "port/ui/views/AlertView.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/Timer.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVRequest.h"
#include "sdk/core/net/CVURLConnection.h"

std::shared_ptr<CVGameInfoLookup> CVGameInfoLookup::init(Options options)
{
    // The constructor is private, which rules out make_shared. Creating objects here puts them
    // under a shared_ptr, as shared_from_this requires.
    return std::shared_ptr<CVGameInfoLookup>(new CVGameInfoLookup(std::move(options)));
}

CVGameInfoLookup::CVGameInfoLookup(Options options) : m_options(std::move(options)) {}

void CVGameInfoLookup::getGameInfo(const std::string& gameCode)
{
    if (!m_options.gameUrl || m_options.gameUrl->empty()) {
        Log(__LINE__, "gameUrl is nil");
        showErrorDialog();
        return;
    }
    std::shared_ptr<CVRequest> request =
        CVRequest::initWithUrl_method(*m_options.gameUrl + "/extend?gameCode=" + gameCode, std::string("GET"));
    std::shared_ptr<CVGameInfoLookup> self = shared_from_this();
    // The closure's copy of self keeps the lookup alive until the reply arrives. Only the body is
    // passed on, so the other two arguments play no part in the outcome.
    CVURLConnection::initWithRequest(request)->setEvent(
        [self](const std::optional<std::vector<uint8_t>>& body, const Json::Value&, int) { self->TakeReply(body); });
}

void CVGameInfoLookup::TakeReply(const std::optional<std::vector<uint8_t>>& body)
{
    const std::string text = body ? std::string(body->begin(), body->end()) : std::string();
    if (!body || !Custom::isUTF8(text)) {
        Log(__LINE__, "gameUrl network error");
        showErrorDialog();
        return;
    }
    const Json::Value reply = Custom::jsonObject(text);
    const Json::Value& games = CVJson::Member(reply, "games");
    // A missing or empty list gives the shared null value, so the lookups below find no texts and
    // the check on the addresses ends in the error alert. The references point into reply and are
    // valid as long as it is.
    const Json::Value& game = games.isArray() && !games.empty() ? games[0] : Json::Value::nullSingleton();
    const Json::Value& schemas = CVJson::Member(game, "schemaName");
    m_appUrl = CVJson::MemberText(schemas, "googleSchema").value_or("");
    m_appSchema = CVJson::MemberText(schemas, "iosSchema").value_or("") + "://";
    if (m_appUrl->empty() || *m_appSchema == "://") {
        Log(__LINE__, "appUrl or appSchema is nil");
        showErrorDialog();
        return;
    }
    if (isInstalledGame(*m_appSchema))
        showRunGameDialog();
    else
        showInstallGameDialog();
}

bool CVGameInfoLookup::isInstalledGame(const std::string& appSchema) const
{
    return port::ui::Application::CanOpenURL(appSchema);
}

void CVGameInfoLookup::showInstallGameDialog()
{
    const Texts& texts = m_options.texts;
    ShowDialog(kInstallDialogTag, texts.installMessage, texts.installNegative, texts.installPositive, true);
}

void CVGameInfoLookup::showRunGameDialog()
{
    const Texts& texts = m_options.texts;
    // Unlike the install dialog, the owner's option decides here whether a missing bundle is
    // logged.
    ShowDialog(kRunDialogTag, texts.runMessage, texts.runNegative, texts.runPositive,
               m_options.runDialogLogsMissingBundle);
}

void CVGameInfoLookup::ShowDialog(int tag, const char* messageKey, const char* negativeKey, const char* positiveKey,
                                  bool logsMissingBundle)
{
    std::shared_ptr<port::ResourceBundle> bundle = port::ResourceBundle::Named(m_options.texts.bundleName);
    if (!bundle) {
        if (logsMissingBundle)
            LogMissingBundle(__LINE__);
        return;
    }
    // The order of the buttons matters: the negative text gets index 0 and the positive one index
    // 1, as ClickedButtonAtIndex expects.
    auto dialog = std::make_shared<port::ui::AlertView>(
        std::nullopt, bundle->Text(messageKey), std::nullopt,
        std::vector<std::string>{bundle->Text(negativeKey), bundle->Text(positiveKey)});
    dialog->SetTag(tag);
    dialog->SetDelegate(this);
    // The dialog gets a plain pointer to this object as its delegate, so the object holds itself
    // until DidDismiss has counted the last dialog out. The missing-bundle return comes earlier
    // and leaves the count untouched.
    m_self = shared_from_this();
    ++m_openDialogs;
    dialog->Show();
}

void CVGameInfoLookup::showErrorDialog()
{
    std::shared_ptr<port::ResourceBundle> bundle = port::ResourceBundle::Named(m_options.texts.bundleName);
    if (!bundle) {
        LogMissingBundle(__LINE__);
        return;
    }
    auto alert = std::make_shared<port::ui::AlertView>(std::nullopt, bundle->Text(m_options.texts.networkError),
                                                       std::nullopt, std::vector<std::string>{});
    alert->Show();
    std::shared_ptr<CVGameInfoLookup> self = shared_from_this();
    // This alert has no delegate and is not in m_openDialogs; the timer's closure keeps both the
    // alert and the lookup alive until it fires.
    port::ui::Timer::ScheduledTimer(kErrorAlertSeconds, [self, alert] { self->closeErrorAlert(*alert); });
}

void CVGameInfoLookup::closeErrorAlert(port::ui::AlertView& alert)
{
    alert.DismissWithClickedButtonIndex(1, true);
}

void CVGameInfoLookup::ClickedButtonAtIndex(port::ui::AlertView& alert, int buttonIndex)
{
    if (buttonIndex == 0) {
        if (m_options.negativeAnswer)
            m_options.negativeAnswer();
        return;
    }
    // Indexes other than 0 and 1 do nothing. For 1, the tag selects between the store address and
    // the launch address.
    if (buttonIndex != 1)
        return;
    if (alert.Tag() == kInstallDialogTag && m_appUrl)
        port::ui::Application::OpenURL(*m_appUrl);
    else if (alert.Tag() == kRunDialogTag && m_appSchema)
        port::ui::Application::OpenURL(*m_appSchema);
}

void CVGameInfoLookup::DidDismiss(port::ui::AlertView& alert, int)
{
    alert.SetDelegate(nullptr);
    // With two dialogs up, the first dismissal leaves 1 and keeps the object; the second reaches 0
    // and lets m_self go.
    if (--m_openDialogs > 0)
        return;
    // The last reference may go here; nothing of this object is used after it.
    std::shared_ptr<CVGameInfoLookup> release = std::move(m_self);
}

void CVGameInfoLookup::Log(int line, const std::string& message) const
{
    // An owner that sets its own console line gets no debug lines, so the failure steps above then
    // show just the alert.
    if (!m_options.missingBundleConsoleLine)
        CVDebugLog(m_options.ownerName, line, message);
}

void CVGameInfoLookup::LogMissingBundle(int line) const
{
    if (m_options.missingBundleConsoleLine) {
        port::PlatformLog::Write(m_options.missingBundleConsoleLine);
        return;
    }
    Log(line, std::string(m_options.texts.bundleName) + ".bundle File is not found.");
}
