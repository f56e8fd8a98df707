// The start-up scene's dialogs, polled once per frame: the log-in message, the server
// notice, the guest prompt, plain messages, the withdrawal-cancel prompt with its request,
// and the language popup. A dialog that another party closed (the failure watch closes
// every popup) is taken as answered the way that lets start-up go on.

#include "engine/platform/system/VtDebug.h"
#include "engine/scene/VantrelSceneManager.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/text/TextScript.h"
#include "game/social/networks/SocialKakao.h"
#include "game/startup/SceneUpdate.h"

#include <tinyxml.h>

namespace {

// The status OnWithdrawCancel expects of a reply before it reads the XML; other values take the
// error path.
constexpr int kFinished = 2;
constexpr int kWithdrawCancelled = 1;

// Closes the popup of the handle when it is open and forgets the handle.
void ClosePopup(int* handle)
{
    // -1 stands for no popup. Because the handle is reset below, closing twice does nothing the
    // second time, so the Show methods can call this without a check of their own.
    if (*handle == -1)
        return;
    Popups()->ClosePopup(*handle);
    *handle = -1;
}

int OpenMessageBox(const char* text, int firstButton, int secondButton = -1)
{
    const int handle = Popups()->OpenPopup(kPopupMessageBox, PopupManager::kTextSize, text);
    Popups()->AddButton(handle, firstButton);
    Popups()->AddButton(handle, secondButton);
    return handle;
}

} // namespace

// Each poll method returns at once while its handle is -1, so several dialogs can be pending side
// by side and a call with none open costs little.
void SceneUpdate::PollDialogs()
{
    PollLoginMessage();
    PollServerNotice();
    // exchange reads and clears the flag in one step, so a log-in is handled once and one arriving
    // in between is not lost.
    if (SocialKakao::LoggedInFlag.exchange(false))
        ShowIndicator(true);
    PollGuestPrompt();
    // The touch is handled after PollGuestPrompt, so a prompt opened here is first polled on the
    // next call. A touch while a prompt is open replaces that prompt.
    if (m_guestTouched) {
        m_guestTouched = false;
        ShowGuestPrompt();
    }
    PollMessage();
    PollWithdrawPrompt();
    PollLanguagePopup();
}

void SceneUpdate::PollLoginMessage()
{
    if (m_loginMessage == -1)
        return;
    // IsGone is asked first, so the button is queried just for a popup that still exists; a
    // vanished one counts as OK.
    if (!IsGone(m_loginMessage) && !Popups()->IsButtonClicked(m_loginMessage, kOkButton))
        return;
    ClosePopup(&m_loginMessage);
    m_loginMessageShown = false;
    if (!m_reshowButtonsAfterMessage)
        return;
    SocialManager::GetInstance()->Unregister();
    m_touchEnabled = true;
    m_buttonsShown = true;
    SetStep(kStepLogin);
    m_reshowButtonsAfterMessage = false;
}

void SceneUpdate::ShowGuestPrompt()
{
    // Without this the old handle would be overwritten and its popup could no longer be polled or
    // closed from here.
    CloseGuestPrompt();
    m_guestPrompt = OpenMessageBox(TextScript::GetInstance()->GetText("guestplay"), kOkButton, kCancelButton);
}

void SceneUpdate::CloseGuestPrompt()
{
    ClosePopup(&m_guestPrompt);
}

void SceneUpdate::PollGuestPrompt()
{
    if (m_guestPrompt == -1)
        return;
    // A popup that is gone must not count as OK, since that would start a guest log-in the player
    // did not ask for; it falls through to the cancel branch below.
    if (!IsGone(m_guestPrompt) && Popups()->IsButtonClicked(m_guestPrompt, kOkButton)) {
        CloseGuestPrompt();
        // The login type is set before the log-in starts. Touch stays off from here, whereas the
        // cancel branch turns it back on.
        UserDataManager::GetInstance()->SetLoginType(kGuestLoginType);
        SocialManager::GetInstance()->LogInAsGuest();
        SetStep(kStepLoginButtons);
        ShowIndicator(true);
        m_touchEnabled = false;
        FreeRetiredDownloads();
        return;
    }
    if (IsGone(m_guestPrompt) || Popups()->IsButtonClicked(m_guestPrompt, kCancelButton)) {
        CloseGuestPrompt();
        CloseIndicator();
        m_touchEnabled = true;
    }
}

void SceneUpdate::ShowMessage(const char* text)
{
    // There is one handle for plain messages, so a newer message replaces the one on screen.
    ClosePopup(&m_message);
    m_message = OpenMessageBox(text, kOkButton);
}

void SceneUpdate::PollMessage()
{
    if (m_message != -1 && (IsGone(m_message) || Popups()->IsButtonClicked(m_message, kOkButton)))
        ClosePopup(&m_message);
}

void SceneUpdate::ShowWithdrawCancelPrompt(const char* text)
{
    CloseWithdrawCancelPrompt();
    m_withdrawPrompt = OpenMessageBox(text, kOkButton, kCancelButton);
}

void SceneUpdate::CloseWithdrawCancelPrompt()
{
    ClosePopup(&m_withdrawPrompt);
}

void SceneUpdate::PollWithdrawPrompt()
{
    if (m_withdrawPrompt == -1)
        return;
    // The request goes out on a real OK click alone. A prompt closed by someone else is treated as
    // cancel and leaves the withdrawal as it is.
    if (!IsGone(m_withdrawPrompt) && Popups()->IsButtonClicked(m_withdrawPrompt, kOkButton)) {
        CloseWithdrawCancelPrompt();
        SendWithdrawCancel();
        ShowIndicator(false);
        return;
    }
    if (IsGone(m_withdrawPrompt) || Popups()->IsButtonClicked(m_withdrawPrompt, kCancelButton))
        CloseWithdrawCancelPrompt();
}

void SceneUpdate::SendWithdrawCancel()
{
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    RequestParams params;
    // seq is a fixed -1, so the user's id under "email" is the one parameter here that differs
    // between players; it is empty when there is no user.
    params.SetInt("seq", -1).Set("email", me ? me->m_szId : "");
    RXHttp::GetInstance()->Request(HP_WITHDRAW_CANCEL, GameServerUrl("withdrawcancel.php").c_str(), params);
}

// Three outcomes: a reply that did not finish shows a fixed text, a "ret" of 1 switches the scene,
// and any other "ret" shows the server's message.
void SceneUpdate::OnWithdrawCancel(RXHttpRequest* reply)
{
    CloseIndicator();
    TextScript* texts = TextScript::GetInstance();
    if (reply->status != kFinished) {
        VtDebug_Log("SceneUpdate : withdrawcancel.php failed (status %d)", reply->status);
        ShowMessage(texts->GetText("serv_msg_000"));
        return;
    }
    // TinyXML elements belong to their document, so it has to stay in scope for as long as server
    // is used.
    TiXmlDocument document;
    const TiXmlElement* server = ParseReply(*reply, &document);
    if (XmlGetChildInt(server, "ret") == kWithdrawCancelled) {
        VantrelSceneManager::GetInstance()->Scene_Set(0, true, true);
        return;
    }
    // "retmsg" is used as a key into the text table, not as the words to display.
    ShowMessage(texts->GetText(XmlGetChildText(server, "retmsg")));
}
