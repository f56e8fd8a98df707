/*
 * Drives the message boxes of the start-up scene: login messages, the guest prompt, the
 * withdraw-cancel prompt and plain messages. Each box is one popup handle, -1 when there is none;
 * a Show method opens it, and a Poll method, to be called repeatedly, closes it once it is
 * answered or gone and takes the action that follows. ShowRefusal chooses between the login
 * message and the withdraw-cancel prompt. OK on that prompt sends a request, and
 * OnWithdrawCancelReply either changes the scene or shows a message.
 */
#include "game/startup/StartupDialogs.h"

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
#include "game/startup/SceneUpdate.h"

#include <tinyxml.h>

namespace {

constexpr int kWithdrawCancelled = 1;

// Closes the popup of the handle when it is open and forgets the handle.
void ClosePopup(int* handle)
{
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

StartupDialogs::StartupDialogs(SceneUpdate& scene) : m_scene(scene) {}

// The first text wins: until PollLoginMessage clears the flag, later calls are dropped, so
// repeated errors don't stack or replace the box being read.
void StartupDialogs::ShowLoginMessage(const char* text)
{
    if (m_loginMessageShown)
        return;
    m_loginMessageShown = true;
    PopupManager* popups = PopupManager::GetInstance();
    if (m_loginMessage != -1)
        popups->ClosePopup(m_loginMessage);
    m_loginMessage = popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize, text);
    popups->AddButton(m_loginMessage, SceneUpdate::kOkButton);
}

void StartupDialogs::CloseLoginMessage()
{
    ClosePopup(&m_loginMessage);
}

// The flag is written on each refusal, so one without a withdrawal cancels an older request.
// PollLoginMessage acts on it when a login message closes.
void StartupDialogs::ShowRefusal(const char* text, bool withdrawing)
{
    m_reshowButtonsAfterMessage = withdrawing;
    if (withdrawing)
        ShowWithdrawCancelPrompt(text);
    else
        ShowLoginMessage(text);
}

void StartupDialogs::PollLoginMessage()
{
    if (m_loginMessage == -1)
        return;
    // A popup that has gone counts as OK, and this is tested first so that a dead handle isn't
    // asked about its buttons.
    if (!SceneUpdate::IsGone(m_loginMessage) && !Popups()->IsButtonClicked(m_loginMessage, SceneUpdate::kOkButton))
        return;
    ClosePopup(&m_loginMessage);
    m_loginMessageShown = false;
    if (!m_reshowButtonsAfterMessage)
        return;
    // Puts the player back at the login step; clearing the flag afterwards keeps later messages
    // from doing the same.
    SocialManager::GetInstance()->Unregister();
    m_scene.m_screen.ShowLoginButtons();
    m_scene.SetStep(SceneUpdate::kStepLogin);
    m_reshowButtonsAfterMessage = false;
}

void StartupDialogs::ShowGuestPrompt()
{
    m_scene.CloseGuestPrompt();
    m_guestPrompt = OpenMessageBox(TextScript::GetInstance()->GetText("guestplay"), SceneUpdate::kOkButton,
                                   SceneUpdate::kCancelButton);
}

void StartupDialogs::CloseGuestPrompt()
{
    ClosePopup(&m_guestPrompt);
}

// OK counts only while the popup is still there; a popup that has gone is taken as Cancel, so no
// guest login starts without a click.
void StartupDialogs::PollGuestPrompt()
{
    if (m_guestPrompt == -1)
        return;
    if (!SceneUpdate::IsGone(m_guestPrompt) && Popups()->IsButtonClicked(m_guestPrompt, SceneUpdate::kOkButton)) {
        m_scene.CloseGuestPrompt();
        UserDataManager::GetInstance()->SetLoginType(SceneUpdate::kGuestLoginType);
        SocialManager::GetInstance()->LogInAsGuest();
        m_scene.SetStep(SceneUpdate::kStepLoginButtons);
        m_scene.ShowIndicator(true);
        m_scene.m_screen.SetTouchEnabled(false);
        m_scene.FreeRetiredDownloads();
        return;
    }
    if (SceneUpdate::IsGone(m_guestPrompt) || Popups()->IsButtonClicked(m_guestPrompt, SceneUpdate::kCancelButton)) {
        m_scene.CloseGuestPrompt();
        m_scene.CloseIndicator();
        m_scene.m_screen.SetTouchEnabled(true);
    }
}

void StartupDialogs::ShowMessage(const char* text)
{
    ClosePopup(&m_message);
    m_message = OpenMessageBox(text, SceneUpdate::kOkButton);
}

// Nothing follows from the answer; the box is just closed and its handle forgotten.
void StartupDialogs::PollMessage()
{
    if (m_message != -1 &&
        (SceneUpdate::IsGone(m_message) || Popups()->IsButtonClicked(m_message, SceneUpdate::kOkButton)))
        ClosePopup(&m_message);
}

void StartupDialogs::ShowWithdrawCancelPrompt(const char* text)
{
    m_scene.CloseWithdrawCancelPrompt();
    m_withdrawPrompt = OpenMessageBox(text, SceneUpdate::kOkButton, SceneUpdate::kCancelButton);
}

void StartupDialogs::CloseWithdrawCancelPrompt()
{
    ClosePopup(&m_withdrawPrompt);
}

// Follows the guest prompt's rule: only a click on OK sends the request, while Cancel or a
// vanished popup just closes the prompt.
void StartupDialogs::PollWithdrawPrompt()
{
    if (m_withdrawPrompt == -1)
        return;
    if (!SceneUpdate::IsGone(m_withdrawPrompt) && Popups()->IsButtonClicked(m_withdrawPrompt, SceneUpdate::kOkButton)) {
        m_scene.CloseWithdrawCancelPrompt();
        SendWithdrawCancel();
        m_scene.ShowIndicator(false);
        return;
    }
    if (SceneUpdate::IsGone(m_withdrawPrompt) ||
        Popups()->IsButtonClicked(m_withdrawPrompt, SceneUpdate::kCancelButton))
        m_scene.CloseWithdrawCancelPrompt();
}

void StartupDialogs::SendWithdrawCancel()
{
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    RequestParams params;
    // Without a social user the e-mail goes out as an empty string.
    params.SetInt("seq", -1).Set("email", me ? me->m_szId : "");
    RXHttp::GetInstance()->Request(HP_WITHDRAW_CANCEL, SceneUpdate::GameServerUrl("withdrawcancel.php").c_str(),
                                   params);
}

void StartupDialogs::OnWithdrawCancelReply(RXHttpRequest* reply)
{
    // Comes before the branches so that the indicator is closed on every outcome.
    m_scene.CloseIndicator();
    TextScript* texts = TextScript::GetInstance();
    if (reply->status != RXHttpRequest::kFinished) {
        VtDebug_Log("SceneUpdate : withdrawcancel.php failed (status %d)", reply->status);
        ShowMessage(texts->GetText("serv_msg_000"));
        return;
    }
    // Must stay alive until the last read below, because server points into it.
    TiXmlDocument document;
    const TiXmlElement* server = SceneUpdate::ParseReply(*reply, &document);
    if (XmlGetChildInt(server, "ret") == kWithdrawCancelled) {
        VantrelSceneManager::GetInstance()->Scene_Set(0, true, true);
        return;
    }
    // The reply's retmsg is a key into the text table, not text to show.
    ShowMessage(texts->GetText(XmlGetChildText(server, "retmsg")));
}
