/*
 * Lets the player pick one of two screen halves and posts the choice to the server. Update drives
 * everything: clicks select or send, UpdateTransfer watches the running request, and ReadReply
 * stores the result and raises the reply flag. DropTransfer then removes the request and its
 * waiting popup, which lets the next Update either call Continue or accept another attempt. The
 * transfer's callback only records a status, so the real work stays in the frame update.
 */
#include "game/lobby/SceneChrarterSelect.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/net/VtHttpDownload.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/startup/CutScene.h"

#include <tinyxml.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kTitleAnimation = 0;
constexpr int kSelectedMark = 5;
constexpr int kEnded = 2;
constexpr int kIndicatorParam = 24;
constexpr double kDimAlpha = 0.5;

} // namespace

SceneChrarterSelect::SceneChrarterSelect(int layerCount) : Scene(layerCount)
{
    Init();
}

SceneChrarterSelect::~SceneChrarterSelect()
{
    // The transfer holds a raw pointer to this scene for its callback, so one still running is
    // cancelled before the scene goes away.
    if (m_transfer && !m_transfer->ObjectCanBedeletedByOwner())
        m_transfer->Download_Cancel();
}

void SceneChrarterSelect::Init()
{
    m_mode = kModeGender;
    const VtRect screen = VtDevice_GetScreenRect();
    for (int i = 0; i < 2; ++i) {
        m_halves[i] = std::make_unique<ButtonObject>();
        // On a screen 960 wide the halves start at 0 and 480, each 480 wide.
        m_halves[i]->Create(i * screen.width / 2, 0, screen.width / 2, screen.height, true);
    }
    m_sprite = SpriteDataManagerAtlas::GetInstance()->Get(kSheetCharacterSelect);
    MoneyManager::GetInstance()->SetDisplayMask(0);
}

void SceneChrarterSelect::Update()
{
    if (m_mode != kModeGender)
        return;
    // ReadReply raises the flag while the transfer still exists, so the scene change waits until
    // DropTransfer has removed it. As this check comes first, the change happens one update after
    // the drop.
    if (m_replyDone && !m_transfer)
        Continue();
    if (m_transfer)
        UpdateTransfer();
    for (int i = 0; i < 2; ++i) {
        if (!m_halves[i]->IsClicked())
            continue;
        // A tap on the other half only moves the selection; sending takes a tap on the half
        // already selected.
        if (i == m_selected)
            Send(i);
        else
            m_selected = i;
    }
}

void SceneChrarterSelect::Continue()
{
    // Lowered first, so one reply asks for one scene change.
    m_replyDone = false;
    ChangeSceneCallback change = GetChangeSceneCallback();
    if (UserDataManager::GetInstance()->GetWorldClearBits(0) != 0) {
        if (change)
            change(kLobbyScene, this);
        return;
    }
    // Set before the callback, so the choice of cut-scene is in place when the change is
    // requested.
    CutScene::RequestedScene = CutScene::kOpening;
    if (change)
        change(kCutScene, this);
}

// A transfer that ended without its whole body counts as a reply without "server".
void SceneChrarterSelect::UpdateTransfer()
{
    // Zero means the end of the transfer has not been seen yet; any other value is the time to
    // drop it. A transfer seen ending at 50.0 sets 52.0 and is dropped by the first update after
    // that. A failed one takes the same path without ReadReply, so the reply flag stays down and
    // the player can choose again.
    if (m_continueAt == 0.0) {
        if (m_transfer->Download_GetFinished())
            ReadReply();
        else if (m_transferStatus < kEnded)
            return;
        m_continueAt = TimeManager::Now() + kWaitSeconds;
    } else if (TimeManager::Now() > m_continueAt) {
        DropTransfer();
    }
}

// "ret" and "retmsg" are not acted on; "sextype" counts only when it names a half.
void SceneChrarterSelect::ReadReply()
{
    TiXmlDocument document;
    RequestCipher::GetInstance()->ParseXmlResponse(m_transfer.get(), &document, true);
    const TiXmlElement* server = document.FirstChildElement("server");
    if (!server)
        return;
    // Raised before "sextype" is checked, so a reply lacking it still moves on, with the stored
    // hero sex unchanged.
    m_replyDone = true;
    const char* sexType = XmlFindChildText(server, "sextype");
    if (!sexType)
        return;
    const int type = std::atoi(sexType);
    if (type == 0 || type == 1)
        UserDataManager::GetInstance()->SetHeroSex(type);
}

void SceneChrarterSelect::DropTransfer()
{
    PopupManager::GetInstance()->ClosePopup(m_waitPopup);
    m_waitPopup = -1;
    // A transfer that its owner may not delete yet has to be cancelled before the reset below
    // frees it.
    if (!m_transfer->ObjectCanBedeletedByOwner())
        m_transfer->Download_Cancel();
    m_transfer.reset();
    m_transferStatus = 0;
    // Back to zero, so the next request gets a waiting time of its own.
    m_continueAt = 0.0;
}

void SceneChrarterSelect::Send(int index)
{
    PopupManager* popups = PopupManager::GetInstance();
    popups->ClosePopup(m_waitPopup);
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("sextype", index);
    const char* base = ServerList::GetInstance()->GetRandomServer();
    // A null base becomes an empty string, because building a std::string from a null pointer is
    // undefined.
    const std::string url = std::string(base ? base : "") + "herosex_select.php";
    // A transfer object that still exists is reused, with its callback already set.
    if (!m_transfer) {
        m_transfer = std::make_unique<VtHttpDownload>();
        m_transfer->UserCallback_Set(&SceneChrarterSelect::OnTransferStatus, this);
    }
    // Cleared before the start; an ended status left from an earlier request would otherwise pass
    // for the end of this one.
    m_transferStatus = 0;
    m_transfer->TimeoutInterval_Set(RXHttp::GetTimeoutSeconds());
    RequestCipher::GetInstance()->StartRequest(m_transfer.get(), url.c_str(), params, true);
    m_continueAt = 0.0;
    m_waitPopup = popups->OpenPopup(kPopupNetworkIndicator, kIndicatorParam, "");
}

void SceneChrarterSelect::OnTransferStatus(void* caller, int status)
{
    // The callback is static, so the scene comes back through the caller pointer given to
    // UserCallback_Set.
    static_cast<SceneChrarterSelect*>(caller)->m_transferStatus = status;
}

void SceneChrarterSelect::Draw(int /*flag*/)
{
    if (m_mode != kModeGender)
        return;
    Vtgraphic_Clear(0.0, 0.0, 0.0);
    for (int i = 0; i < 2; ++i)
        DrawHalf(i);
    if (!m_sprite)
        return;
    const VtRect screen = VtDevice_GetScreenRect();
    const double titleHeight = m_sprite->GetAnimationFrameRect(kTitleAnimation, 0, 0).height;
    m_sprite->DrawAnimation(kTitleAnimation, TimeManager::Now(), 0.0, screen.width / 2, titleHeight, 0.0, 0.0, 0.0, 1.0,
                            1.0, 1.0, SpriteDataManager::kFlipNone);
}

void SceneChrarterSelect::DrawHalf(int index)
{
    ButtonObject& half = *m_halves[index];
    half.Draw();
    const VtRect rect = half.GetRect();
    const double x = rect.x + rect.width / 2;
    const double y = rect.y + rect.height / 2;
    const bool selected = index == m_selected;
    if (m_sprite) {
        // The left half uses animation 1 when idle and 2 when selected, the right half 3 and 4;
        // the mark drawn over a selected half is 5.
        const int animation = selected ? 2 * index + 2 : 2 * index + 1;
        m_sprite->DrawAnimation(animation, TimeManager::Now(), 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                                SpriteDataManager::kFlipNone);
        if (selected)
            m_sprite->DrawAnimation(kSelectedMark, TimeManager::Now(), 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                                    SpriteDataManager::kFlipNone);
    }
    // With nothing selected (-1) both halves stay bright. The pushed state keeps the black colour
    // and the alpha from affecting later drawing.
    if (m_selected != -1 && !selected) {
        Vtgraphic_State_Push();
        Vtgraphic_Color_Set(0.0, 0.0, 0.0);
        Vtgraphic_Alpha_Set(kDimAlpha);
        Vtgraphic_Rect_Fill(rect.x, rect.y, rect.width, rect.height);
        Vtgraphic_State_Pop();
    }
}

void SceneChrarterSelect::Touch(int /*flag*/)
{
    if (m_mode != kModeGender)
        return;
    if (!m_halves[0]->Touch())
        m_halves[1]->Touch();
}
