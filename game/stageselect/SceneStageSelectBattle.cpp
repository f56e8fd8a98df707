// The battle start of stage selection and the join of a co-op attack
// ("coop_attack_join.php"), whose accepted reply starts the co-op battle.

#include "game/coop/CoopRequest.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/text/TextScript.h"
#include "game/stageselect/DeckPanel.h"
#include "game/stageselect/SceneStageSelect.h"

#include <tinyxml.h>

namespace {

constexpr int kDefenceStageKind = 2;
constexpr int kCoopJoinedFlag = 4;
constexpr const char* kJoinScript = "coop_attack_join.php";

// The child's number, or `fallback` when the child or its text is missing.
int ChildInt(const TiXmlElement& parent, const char* name, int fallback)
{
    // The fallback lets a caller tell a missing child from a real 0: ReadJoinReply passes -1 for
    // the game's numbers and 0 for the hit points.
    return XmlFindChildText(&parent, name) ? XmlGetChildInt(&parent, name) : fallback;
}

} // namespace

// A chosen co-op game goes to the server first, and its battle starts only from the accepted reply
// in ReadJoinReply. A normal stage starts at once.
void SceneStageSelect::StartBattle()
{
    // An outstanding join decides the battle; a start meanwhile waits for its reply.
    if (m_joinOutstanding)
        return;
    if (m_chosenCoopGame)
        SendJoin();
    else
        StartNormalBattle();
}

void SceneStageSelect::StartNormalBattle()
{
    m_deckPanel->PlayStartEffects();
    // The pair of -1 takes the world and the selected stage from the stage map. When the map
    // cannot be loaded, nothing below runs: the scene stays, and the tutorial category and the new
    // marks are kept.
    if (!SelectStage(-1, -1))
        return;
    UserDataManager* player = Player();
    player->SetDefenceMode(false);
    // FindStage needs the m_world and m_stage that SelectStage has just stored, so this lookup has
    // to follow it. A stage without a record counts as no defence stage.
    const StageRecord* record = FindStage(m_world, m_stage);
    player->SetDefenceStage(record && record->stageType == kDefenceStageKind);
    if (ChangeSceneCallback change = GetChangeSceneCallback())
        change(kBattleScene, this);
    TutorialManager::GetInstance()->SetCategory(-1);
    // Items keep their new marks after a normal start; only armies and skills lose them. The save
    // comes last so that it includes the cleared marks.
    ClearNewMarks(false);
    player->Save();
}

// Needs m_chosenCoopGame to hold a game, which StartBattle checks. The battle itself is not
// started here: PollJoinReply picks up the answer later.
void SceneStageSelect::SendJoin()
{
    UserDataManager* player = Player();
    player->SetDefenceMode(false);
    player->SetDefenceStage(false);
    player->SetFlagBits(kCoopJoinedFlag);
    // The request below sends these two members, so they must take the chosen game's stage before
    // it is filled in.
    m_world = static_cast<int16_t>(m_chosenCoopGame->world);
    m_stage = static_cast<int16_t>(m_chosenCoopGame->stage);
    CoopRequest* request = CoopRequest::GetInstance();
    request->Begin(ServerList::GetInstance()->GetRandomServer(), kJoinScript, true);
    request->SetGameIdx(m_chosenCoopGame->gameIndex);
    request->SetWorld(m_world);
    request->SetStage(m_stage);
    request->Send();
    // From here until PollJoinReply takes the reply, StartBattle returns at once, so a second
    // press cannot send another join.
    m_joinOutstanding = true;
}

// Does nothing until the reply is there, so it can be called again and again while a join is
// outstanding.
void SceneStageSelect::PollJoinReply()
{
    if (!m_joinOutstanding)
        return;
    RXHttpRequest* reply = RXHttp::GetInstance()->TakeResponseById(HP_SNGMODEATTACK_JOIN);
    if (!reply)
        return;
    // Cleared before the reply is read, so that every way out below, failure and refusal included,
    // lets the player start again.
    m_joinOutstanding = false;
    const std::unique_ptr<TiXmlDocument> document = CoopRequest::ReadReply(*reply);
    // A reply that gives no document and a document without a "server" element both end as null
    // and are handled as one failure.
    const TiXmlElement* server = document ? document->FirstChildElement("server") : nullptr;
    if (!server) {
        // A failed transfer: the player is told, and confirms again to retry.
        PopupManager* popups = PopupManager::GetInstance();
        m_joinFailurePopup =
            popups->OpenPopup(kPopupMessageBox, kMessageParam, TextScript::GetInstance()->GetText("serv_msg_101"));
        popups->AddButton(m_joinFailurePopup, kOkButton);
        return;
    }
    ReadJoinReply(*server);
}

void SceneStageSelect::ReadJoinReply(const TiXmlElement& server)
{
    // A "ret" of 0 is a refusal. Its "retmsg" is not shown as it stands but is the key of a text
    // in TextScript.
    if (XmlGetChildInt(&server, "ret") == 0) {
        PopupManager* popups = PopupManager::GetInstance();
        m_joinFailurePopup = popups->OpenPopup(kPopupMessageBox, kMessageParam,
                                               TextScript::GetInstance()->GetText(XmlGetChildText(&server, "retmsg")));
        popups->AddButton(m_joinFailurePopup, kOkButton);
        return;
    }
    // A missing number becomes -1 and is then compared with the chosen game like any other value.
    const int gameIndex = ChildInt(server, "gameidx", -1);
    const int world = ChildInt(server, "world", -1);
    const int stage = ChildInt(server, "stage", -1);
    // A reply after the player turned to a normal stage, or for another game, is dropped.
    if (!m_chosenCoopGame || gameIndex != m_chosenCoopGame->gameIndex || world != m_chosenCoopGame->world ||
        stage != m_chosenCoopGame->stage)
        return;
    m_deckPanel->PlayStartEffects();
    // Loads the battle map of the joined stage; if that fails, no battle scene is asked for and
    // the attack game is not stored.
    if (!SelectStage(world, stage))
        return;
    StartCoopBattle(gameIndex, ChildInt(server, "hpmax", 0), ChildInt(server, "hpis", 0));
}

// Reads m_chosenCoopGame without a test, so it may only be called while a game is chosen;
// ReadJoinReply has checked that before.
void SceneStageSelect::StartCoopBattle(int gameIndex, int maximumHp, int currentHp)
{
    if (ChangeSceneCallback change = GetChangeSceneCallback())
        change(kBattleScene, this);
    TutorialManager::GetInstance()->SetCategory(-1);
    ClearNewMarks(true);
    UserDataManager* player = Player();
    // The game's number and hit points are stored before the save, so that the saved data includes
    // them.
    player->SetAttackGame(gameIndex, maximumHp, currentHp);
    player->Save();
    // Attacking another player's game counts for the daily missions.
    if (m_chosenCoopGame->ownerSeq != player->GetUserSeq())
        OnedayMissionProcess::GetInstance()->SetCoopFlag(true);
}

// The items flag adds the items to the armies and skills; the co-op start passes true, the normal
// start false. Empty slots are skipped.
void SceneStageSelect::ClearNewMarks(bool items)
{
    UserDataManager* player = Player();
    for (int i = 0; i < UserDataManager::kArmyCount; ++i) {
        if (ArmySlot* army = player->GetArmy(i))
            army->isNew = 0;
    }
    for (int i = 0; i < UserDataManager::kSkillCount; ++i) {
        if (SkillSlot* skill = player->GetSkill(i))
            skill->isNew = 0;
    }
    if (!items)
        return;
    for (int kind = 0; kind < UserDataManager::kItemKinds; ++kind) {
        for (int n = 0; n < player->GetItemCountOfKind(kind); ++n) {
            if (ItemData* item = player->GetItem(kind, n))
                item->newFlag = 0;
        }
    }
}
