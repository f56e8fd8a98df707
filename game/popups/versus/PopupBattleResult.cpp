/*
 * Runs the end of a friend battle: it sends the request, waits for the reply, stores the new
 * amounts and shows both players' counts until OK is pressed. OnUpdate drives this through m_step,
 * opening a network indicator that stays up across retries. Replies pass from ReceiveResponse
 * through ReadReply to ApplyAnswer, or to FailSend or ShowMessage when there is no usable answer.
 * m_endCheck selects between two requests and must keep its value while one is under way, because
 * it decides both the URL and the id that replies are looked up by.
 */
#include "game/popups/versus/PopupBattleResult.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/bridges/GameCenterBridge.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/GameTextLoader.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/popups/PopupTouchArea.h"
#include "game/popups/versus/VersusPlayerSide.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kIndicatorParam = 24;
constexpr int kMessageTextSize = 20;
constexpr int kFriendBattleMessage = 7;
constexpr int kWinMission = 9;
constexpr int kWinsLeaderboardKind = 2;
constexpr int kWinsLeaderboard = 2;
constexpr int kLostTemplate = 3, kDrawTemplate = 4, kWonTemplate = 5;
constexpr int kPanel = 0, kWonMark = 7, kLostMark = 8, kUndecidedMark = 13, kOk = 11, kOkPressed = 12;
constexpr int kCentred = 2;
constexpr double kSideOffset = 170.0;
constexpr const char* kFailedMessage = "serv_msg_101";

int MarkOf(int result)
{
    return result == 1 ? kWonMark : result == 0 ? kLostMark : kUndecidedMark;
}

// Gives the friend's side the opposite mark: where the player's side has kWonMark, this returns
// kLostMark. The undecided mark is the same on both sides.
int MirroredMarkOf(int result)
{
    return result == 1 ? kLostMark : result == 0 ? kWonMark : kUndecidedMark;
}

} // namespace

PopupBattleResult::PopupBattleResult()
{
    m_screen = VtDevice_GetScreenRect();
    // The box is 160 wide and starts 80 left of the centre, so it is centred horizontally. OnDraw
    // places the button at its middle.
    m_okRect = VtRect::Make(m_screen.width / 2 - 80, m_screen.height / 2 + 135, 160, 50);
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_panel = atlas->Get(kSheetVersusPopup);
    m_badges = atlas->Get(kSheetPetFace);
    m_frameShown = false;
    SocialManager* social = SocialManager::GetInstance();
    // The player's own picture is requested right away. The friend's follows in GreetFriend, once
    // the reply has been matched to a friend.
    social->LoadProfileImage(social->GetMyUser());
}

bool PopupBattleResult::Init(int /*param*/, const char* /*text*/)
{
    return true;
}

int PopupBattleResult::OwnRequestId() const
{
    return m_endCheck ? HP_VS_ENDCHECK : HP_VS_PLAY;
}

// Each update handles one step. The normal path is kWaitFrame, kSend, kPoll, kShown; failures go
// from kPoll to kRetryWait and back, and a refusal or the last failure leads to kMessage. Both
// kShown and kMessage finish by clearing m_running, after which updates do nothing.
void PopupBattleResult::OnUpdate()
{
    if (!m_running)
        return;
    PopupManager* popups = PopupManager::GetInstance();
    switch (m_step) {
    case kWaitFrame:
        m_step = kSend;
        break;
    case kSend:
        // Opened here and not in SendRequest, because retries call SendRequest again and would
        // otherwise stack up indicators.
        m_indicator = popups->OpenPopup(kPopupNetworkIndicator, kIndicatorParam, "");
        SendRequest();
        m_step = kPoll;
        break;
    case kPoll:
        // ReceiveResponse also returns true after ShowMessage has moved m_step to kMessage. The
        // second test keeps that case from being taken for a result.
        if (ReceiveResponse() && m_step == kPoll) {
            m_answered = true;
            m_resultShown = true;
            m_step = kShown;
        }
        break;
    case kShown:
        if (m_ok.Update(GameTime()))
            m_running = false;
        break;
    case kMessage:
        if (popups->IsButtonClicked(m_messageBox, kMessageButton)) {
            popups->ClosePopup(m_messageBox);
            m_messageBox = -1;
            m_running = false;
        }
        break;
    case kRetryWait:
        if (GameTime() > m_retryTime) {
            SendRequest();
            m_step = kPoll;
        }
        break;
    default:
        break;
    }
}

void PopupBattleResult::SendRequest()
{
    UserDataManager* user = UserDataManager::GetInstance();
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("frndseq", user->GetVsFriendSeq());
    // The end check sends just the player's parameters and the friend's number. Damage and blue go
    // with the play request alone.
    if (!m_endCheck) {
        params.SetInt("score", user->GetBattleDamage());
        params.SetInt("blue", user->GetBattleBlue());
    }
    const char* base = ServerList::GetInstance()->GetRandomServer();
    // A null base becomes an empty string, since std::string must not be built from a null
    // pointer.
    const std::string url = std::string(base ? base : "") + (m_endCheck ? "vs_endcheck.php" : "vs_play.php");
    // The save upload goes first and this request is held back until then. ForwardSaveUpload,
    // called while polling, lets it go.
    RXHttp::GetInstance()->RequestAfterSave(OwnRequestId(), url.c_str(), params);
}

// Returns true when polling is over, whether with a result or a message, and false while a reply
// or a retry is still due.
bool PopupBattleResult::ReceiveResponse()
{
    RXHttpRequest* reply = RXHttp::GetInstance()->TakeResponseById(OwnRequestId());
    if (!reply) {
        ForwardSaveUpload();
        return false;
    }
    const bool over = ReadReply(reply);
    // A failure that will be retried leaves the indicator open.
    if (over)
        CloseIndicator();
    return over;
}

// The save upload that went ahead of this request; whatever its outcome, the held-back
// friend-battle request goes out after it.
void PopupBattleResult::ForwardSaveUpload()
{
    RXHttp* http = RXHttp::GetInstance();
    // Save replies are taken only while the held-back request is this popup's own, so uploads made
    // for other requests are left alone.
    if (http->GetDeferredRequestId() != OwnRequestId())
        return;
    RXHttpRequest* upload = http->TakeResponseById(HP_SAVE_DATA);
    if (!upload)
        return;
    if (upload->status == kTransferFinished)
        http->RecvSaveData(upload, true);
    else
        http->SendDeferredRequest();
}

// Sorts replies into three cases. A failed transfer or a reply without "ret" counts as a failure
// and may be retried, a "ret" of 0 is a refusal that shows a message without a retry, and any
// other value is applied as the answer.
bool PopupBattleResult::ReadReply(RXHttpRequest* reply)
{
    if (reply->status != kTransferFinished)
        return FailSend("transfer failed");
    TiXmlDocument document;
    const TiXmlElement* server = reply->ServerElement(&document);
    if (!server || !XmlFindChildText(server, "ret"))
        return FailSend("reply without an answer");
    if (XmlGetChildInt(server, "ret") == 0) {
        const char* message = XmlFindChildText(server, "retmsg");
        VtDebug_Log("PopupBattleResult : request %d refused", reply->id);
        // The server's own message is preferred; the local text stands in when there is none.
        ShowMessage(message ? message : TextScript::GetInstance()->GetText(kFailedMessage));
        return true;
    }
    ApplyAnswer(*server, reply->id);
    return true;
}

// Returns true when the limit is reached and the message is up. Below the limit it sets the time
// of the next try, moves to kRetryWait and returns false so that the caller keeps waiting.
bool PopupBattleResult::FailSend(const char* why)
{
    ++m_failures;
    VtDebug_Log("PopupBattleResult : request %d %s (%d of %d)", OwnRequestId(), why, m_failures, kSendLimit);
    if (m_failures >= kSendLimit) {
        ShowMessage(TextScript::GetInstance()->GetText(kFailedMessage));
        return true;
    }
    m_retryTime = GameTime() + kRetrySeconds;
    m_step = kRetryWait;
    return false;
}

void PopupBattleResult::ShowMessage(const char* text)
{
    PopupManager* popups = PopupManager::GetInstance();
    m_messageBox = popups->OpenPopup(kPopupMessageBox, kMessageTextSize, text ? text : "");
    popups->AddButton(m_messageBox, kMessageButton);
    // This step also hides the panel in OnDraw and makes OnUpdate watch the message button.
    m_step = kMessage;
}

// The order matters: the gains are differences from the stored amounts, so they must be worked out
// before SetSocialPoints and SetBlue replace those amounts.
void PopupBattleResult::ApplyAnswer(const TiXmlElement& server, int requestId)
{
    // A field the reply leaves out keeps its current value. The friend's score, wins and losses
    // are also raised to at least 0, so a score of -1 becomes 0.
    m_result = XmlGetChildIntOr(&server, "result", m_result);
    m_myScore = XmlGetChildIntOr(&server, "myscore", m_myScore);
    m_friendScore = std::max(0, XmlGetChildIntOr(&server, "frndscore", m_friendScore));
    m_wins = std::max(0, XmlGetChildIntOr(&server, "win", m_wins));
    m_losses = std::max(0, XmlGetChildIntOr(&server, "lose", m_losses));
    // -1 stands for a missing amount, in which case the player's blue is left as it is.
    const int blue = XmlGetChildIntOr(&server, "blue", -1);
    GameCenterBridge* gameCenter = GameCenterBridge::GetInstance();
    if (gameCenter->IsLogin())
        gameCenter->Report(kWinsLeaderboardKind, kWinsLeaderboard, m_wins);

    UserDataManager* user = UserDataManager::GetInstance();
    const PlayerValues* values = user->GetPlayerValues();
    // Without a new amount nothing was gained.
    const int blueGained = blue == -1 ? 0 : blue - values->blue;
    int pointsGained = 0;
    if (const TiXmlElement* points = server.FirstChildElement("socialpoint")) {
        const int mine = XmlGetChildIntOr(points, "mypoint", 0);
        pointsGained = mine - values->socialPoints;
        user->SetSocialPoints(mine, XmlGetChildIntOr(points, "maxpoint", 0), XmlGetChildIntOr(points, "todaypoint", 0),
                              XmlGetChildIntOr(points, "maxtodaypoint", 0));
    }
    if (blue != -1)
        user->SetBlue(blue);

    SocialManager* social = SocialManager::GetInstance();
    // Looks for the opponent among the friends by sequence number and stops at the first match.
    // Without a match m_friend is not set here, and neither the message nor the battle log is
    // reached.
    for (int i = 0; i < social->GetFriendCount(); ++i) {
        SocialUser* rival = social->GetFriend(i);
        if (rival && rival->m_nSeq == user->GetVsFriendSeq()) {
            GreetFriend(rival, requestId, blueGained, pointsGained);
            break;
        }
    }
}

void PopupBattleResult::GreetFriend(SocialUser* rival, int requestId, int blueGained, int pointsGained)
{
    m_friend = rival;
    SocialManager* social = SocialManager::GetInstance();
    social->LoadProfileImage(rival);
    if (social->CanSendMessage(rival, kFriendBattleMessage)) {
        // A result outside these cases, such as 2, gives -1. The text then stays empty and no
        // message is sent.
        const int index = m_result < 0    ? kLostTemplate
                          : m_result == 0 ? kDrawTemplate
                          : m_result == 1 ? kWonTemplate
                                          : -1;
        std::string text;
        if (index >= 0) {
            const SocialUser* me = social->GetMyUser();
            // The player's record may be null, which gives an empty nickname.
            GameTextLoader().FormatText(text, index, me ? me->m_szNickname : "", rival->m_szNickname);
        }
        if (m_result == 1)
            OnedayMissionProcess::GetInstance()->AddProgress(kWinMission, -1, 1);
        // The message goes out with the play request and not with the end check.
        if (!m_endCheck && !text.empty())
            social->SendMessage(kFriendBattleMessage, rival, text);
    }
    // Logged for the play request alone. The social points are read again here, after ApplyAnswer
    // has stored any new total, so the log pairs the gain with the updated amount.
    if (requestId == HP_VS_PLAY)
        GameLogManager::GetInstance()->LogFriendBattle(rival->m_szId, m_myScore, m_friendScore, blueGained,
                                                       pointsGained,
                                                       UserDataManager::GetInstance()->GetPlayerValues()->socialPoints);
}

void PopupBattleResult::CloseIndicator()
{
    // A negative handle means no indicator is open, which makes repeated calls harmless.
    if (m_indicator < 0)
        return;
    PopupManager::GetInstance()->ClosePopup(m_indicator);
    m_indicator = -1;
}

bool PopupBattleResult::OnTouch()
{
    // Touches are refused until a result has arrived. After a message m_answered is still false,
    // so the message box's button is the way out.
    if (!m_answered)
        return false;
    if (m_step == kShown && PopupTouchArea::FirstFingerBeganIn(m_okRect))
        m_ok.Press();
    return PopupWindow::OnTouch();
}

void PopupBattleResult::OnDraw()
{
    // The panel makes way for the message box. Before the answer, the panel and button are drawn
    // without the result.
    if (!m_panel || m_step == kMessage)
        return;
    const double centreX = m_screen.width / 2;
    const double centreY = m_screen.height / 2;
    const double now = GameTime();
    m_panel->DrawAnimation(kPanel, now, 0.0, centreX, centreY, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                           SpriteDataManager::kFlipNone);
    if (m_resultShown)
        DrawResult(centreX, centreY);
    m_panel->DrawAnimation(m_ok.IsPressed() ? kOkPressed : kOk, now, 0.0, m_okRect.x + m_okRect.width / 2,
                           m_okRect.y + m_okRect.height / 2, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                           SpriteDataManager::kFlipNone);
}

void PopupBattleResult::DrawResult(double centreX, double centreY)
{
    const double now = GameTime();
    const double myX = centreX - kSideOffset;
    if (const SocialUser* me = SocialManager::GetInstance()->GetMyUser())
        VersusPlayerSide::Draw(m_panel, m_badges, *me, myX, centreY);
    m_panel->DrawAnimation(MarkOf(m_result), now, 0.0, myX, centreY - 110, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                           SpriteDataManager::kFlipNone);
    DrawCounts(myX, centreY + 50, m_wins, m_losses, m_myScore);
    NumberFont::GetInstance()->DrawNumber(kCountFont, kCentred, static_cast<float>(centreX),
                                          static_cast<float>(centreY + 100),
                                          UserDataManager::GetInstance()->GetBattleBlue(), NumberFont::kMiddle);
    // Without a matched friend the right half stays empty.
    if (!m_friend)
        return;
    const double friendX = centreX + kSideOffset;
    VersusPlayerSide::Draw(m_panel, m_badges, *m_friend, friendX, centreY);
    m_panel->DrawAnimation(MirroredMarkOf(m_result), now, 0.0, friendX, centreY - 110, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                           SpriteDataManager::kFlipNone);
    // The friend's record is the player's own with wins and losses swapped: 3 wins and 2 losses on
    // the left appear as 2 and 3 on the right.
    DrawCounts(friendX, centreY + 50, m_losses, m_wins, m_friendScore);
}

// Lays out wins and losses 40 to either side of x, the total of games 25 below them and the score
// 50 below. Three wins and two losses give a total of 5.
void PopupBattleResult::DrawCounts(double x, double y, int wins, int losses, int score)
{
    NumberFont* numbers = NumberFont::GetInstance();
    numbers->DrawNumber(kCountFont, kCentred, static_cast<float>(x - 40), static_cast<float>(y), wins,
                        NumberFont::kMiddle);
    numbers->DrawNumber(kCountFont, kCentred, static_cast<float>(x + 40), static_cast<float>(y), losses,
                        NumberFont::kMiddle);
    numbers->DrawNumber(kCountFont, kCentred, static_cast<float>(x), static_cast<float>(y + 25), wins + losses,
                        NumberFont::kMiddle);
    numbers->DrawNumber(kCountFont, kCentred, static_cast<float>(x), static_cast<float>(y + 50), score,
                        NumberFont::kMiddle);
}
