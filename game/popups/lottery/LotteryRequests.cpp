// The lottery's exchanges with the game server: the prize list and the spin, the replies it
// takes (its own ids only), and the spin result applied once the strip has stopped.

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/TableFields.h"
#include "game/foundation/text/LanguageManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/popups/lottery/Lottery.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kLotteryMission = 7;
constexpr int kItemCardButton = 35;
constexpr int kSpinTutorialStep = 3;
constexpr int kTutorialStepIndexes = 100;
constexpr float kSpinUpSeconds = 1.5f;
constexpr float kSpinSpeed = -35.0f;
constexpr const char* kNotEnough = "ls_lottery_spin_error1";
constexpr const char* kNoServer = "Network faield...";

// Asks for a server on each call, so the list and the spin need not go to the same one. Without a
// server the result is the bare script name.
std::string Url(const char* script)
{
    const char* base = ServerList::GetInstance()->GetRandomServer();
    return std::string(base ? base : "") + script;
}

// The child's number when it is present and not empty; otherwise `fallback`.
int ReadPresent(const TiXmlElement& element, const char* name, int fallback)
{
    const char* text = XmlFindChildText(&element, name);
    return text && *text ? std::atoi(text) : fallback;
}

} // namespace

// Looks for the reply with the given id first. While a spin is still waiting behind the save
// upload, the upload's reply is handed out instead, so the caller has to check which of the two it
// received.
RXHttpRequest* Lottery::TakeOwnReply(int id)
{
    RXHttp* http = RXHttp::GetInstance();
    if (RXHttpRequest* reply = http->TakeResponseById(id))
        return reply;
    // The save upload that went ahead of the spin.
    if (id == HP_LOTTERY_SPIN && http->GetDeferredRequestId() == HP_LOTTERY_SPIN)
        return http->TakeResponseById(HP_SAVE_DATA);
    return nullptr;
}

void Lottery::RequestList()
{
    RXHttp::GetInstance()->Request(HP_LOTTERY_ITEMLIST, Url("gochadata.php").c_str(), RequestParams());
}

bool Lottery::CanPay()
{
    // Either balance alone is enough, and an exact match counts. This is a check against the local
    // values; which currency was really spent is worked out from the reply in CountPaidSpin.
    const PlayerValues* values = UserDataManager::GetInstance()->GetPlayerValues();
    return values->leaf >= m_leafPrice || values->socialPoints >= values->lotterySpinPrice;
}

// Checks that a spin may start, clears what the last one left behind, sends the request and sets
// the strip moving without waiting for the answer. On a refusal it returns before m_flow and
// m_spinning change, so the machine stays ready for touches.
void Lottery::RequestSpin()
{
    SoundManager* sound = SoundManager::GetInstance();
    // The tutorial's spin skips both the empty-list check and the price check.
    if (m_tutorialStep == kSpinTutorialStep) {
        TutorialManager::GetInstance()->CompleteStep();
    } else if (m_goods.empty()) {
        sound->PlaySound(kSoundLotteryRefused);
        return;
    } else if (!CanPay()) {
        m_shopOffer = true;
        ShowMessage(TextScript::GetInstance()->GetText(kNotEnough), true);
        sound->PlaySound(kSoundLotteryRefused);
        return;
    }
    sound->PlaySound(kSoundCoins);
    // A leftover item would otherwise lend its name to the next banner, because DrawWinEffect
    // prefers the won item's name for an item card.
    m_prize.Forget();
    // RecvSpinResult sets the message only when the reply carries a "retmsg", so without this
    // reset an old message could be shown for a new spin.
    m_result = LotterySpinResult();
    // From here on IsTouchable refuses touches, which prevents a second spin while this one is
    // under way.
    m_spinning = true;
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("timeidx", m_timeIndex);
    const std::string url = Url("gochaspin.php");
    // The save upload goes first and the spin is held back until then; TakeOwnReply knows about
    // this pair of ids.
    RXHttp::GetInstance()->RequestAfterSave(HP_LOTTERY_SPIN, url.c_str(), params);
    m_spinStart = TimeManager::GetInstance()->GetTotalTime();
    // The speed sits in the first coordinate and ramps from 0 to -35 within 1.5 seconds; the
    // second coordinate is unused and stays 0.
    m_speedTween.Start(0.0f, 0.0f, kSpinSpeed, 0.0f, kSpinUpSeconds, Tween::kEaseInOut);
    m_flow = kSpinSent;
    m_winEffect.ClearBursts();
    MoneyManager::GetInstance()->SetPaused(true);
}

// Replaces the whole list. The old cards are dropped before the reply is checked, so a reply
// without a "server" element leaves an empty strip, on which RequestSpin refuses to start.
void Lottery::RecvGoodsData(RXHttpRequest* record)
{
    TiXmlDocument document;
    const TiXmlElement* server = record->ServerElement(&document);
    m_goods.clear();
    m_centre = 0;
    if (!server)
        return;
    m_timeIndex = XmlGetChildInt(server, "times");
    m_totalTickets = XmlGetChildInt(server, "totalticket");
    m_remainTickets = XmlGetChildInt(server, "remainticket");
    m_spinCount = XmlGetChildInt(server, "spin");
    m_leafPrice = XmlGetChildInt(server, "costleaf");
    ReadGoods(*server);
    // An empty list leaves m_recentre set, so the request carries over to the next list that has
    // cards.
    if (m_recentre && !m_goods.empty()) {
        m_recentre = false;
        // Picks the second card from the end: with 10 cards (10 - 2 + 10) % 10 = 8. With a single
        // card it gives 0.
        m_centre = (GetCardCount() - 2 + GetCardCount()) % GetCardCount();
    }
}

// Cards are kept in the order of the reply, which is also their order on the strip. A reply
// without a "goods" element adds no cards.
void Lottery::ReadGoods(const TiXmlElement& server)
{
    const TiXmlElement* goods = server.FirstChildElement("goods");
    for (const TiXmlElement* data = goods ? goods->FirstChildElement("data") : nullptr; data;
         data = data->NextSiblingElement("data")) {
        LotteryGoods card;
        card.rank = XmlGetChildInt(data, "rank");
        card.maxgoods = XmlGetChildInt(data, "maxgoods");
        card.remaingoods = XmlGetChildInt(data, "remaingoods");
        if (card.remaingoods < 0)
            card.remaingoods = 0;
        card.goodstype = XmlGetChildInt(data, "goodstype");
        card.data1 = XmlGetChildInt(data, "data1");
        card.data2 = XmlGetChildInt(data, "data2");
        card.data3 = XmlGetChildInt(data, "data3");
        card.data4 = XmlGetChildInt(data, "data4");
        std::string text;
        LanguageManager::GetInstance()->SelectLanguageText(XmlGetChildText(data, "specialtype"), text);
        TableFields::CopyText(card.text, sizeof card.text, text);
        // The pet's sprite is set up while the list is read, before the strip first draws the
        // card.
        if (card.goodstype == kLotteryPet)
            SpriteDataManagerAtlas::GetInstance()->SetupPetSprite(card.data1, card.data2);
        m_goods.push_back(card);
    }
}

// Copies the reply into m_result and sorts out failures; the prize itself waits for ApplyResult.
// True means the spin was accepted and already counted.
bool Lottery::RecvSpinResult(RXHttpRequest* record)
{
    TiXmlDocument document;
    const TiXmlElement* server = record->ServerElement(&document);
    if (!server) {
        StopWithMessage(kNoServer, true);
        return false;
    }
    LotterySpinResult& result = m_result;
    // A missing or empty "ret" reads as 1, so an incomplete reply takes the failure path below
    // rather than passing for a win.
    result.ret = ReadPresent(*server, "ret", 1);
    if (const char* key = XmlFindChildText(server, "retmsg"))
        result.message = std::string(TextScript::GetInstance()->GetText(key)).substr(0, 255);
    // Rank 0 stands for no card, because the ranks of the list start at 1.
    result.rank = ReadPresent(*server, "rank", 0);
    result.blue = ReadPresent(*server, "blue", 0);
    result.leaf = ReadPresent(*server, "leaf", 0);
    result.exp = ReadPresent(*server, "exp", 0);
    result.goodstype = ReadPresent(*server, "goodstype", 0);
    result.data1 = ReadPresent(*server, "data1", 0);
    result.data2 = ReadPresent(*server, "data2", 0);
    result.data3 = ReadPresent(*server, "data3", 0);
    result.data4 = ReadPresent(*server, "data4", 0);
    result.itemDbSeq = ReadPresent(*server, "v_itemdbseq", 0);
    result.upgrade = ReadPresent(*server, "v_upgrade", 0);
    result.option1 = ReadPresent(*server, "v_opt1", 0);
    result.option2 = ReadPresent(*server, "v_opt2", 0);
    result.optionValue1 = ReadPresent(*server, "v_optval1", 0);
    result.optionValue2 = ReadPresent(*server, "v_optval2", 0);
    result.ticketTotal = ReadPresent(*server, "v_tickettotal", 0);
    result.ticketOut = ReadPresent(*server, "v_ticketout", 0);
    // The elements are numbered from 0 while ranks start at 1: "v_ticketremain0" belongs to the
    // card of rank 1, as RefreshTickets pairs them.
    for (int i = 0; i < LotterySpinResult::kTicketRemainCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "v_ticketremain%d", i);
        result.ticketRemain[i] = ReadPresent(*server, name, 0);
    }
    if (result.ret == 1) {
        StopWithMessage(result.message.c_str(), true);
        return false;
    }
    // Other non-zero codes are answered with the text for a missing balance and the shop offer,
    // whatever message the server sent.
    if (result.ret != 0) {
        StopWithMessage(TextScript::GetInstance()->GetText(kNotEnough), true);
        m_shopOffer = true;
        SoundManager::GetInstance()->PlaySound(kSoundLotteryRefused);
        TutorialManager* tutorial = TutorialManager::GetInstance();
        if (tutorial->GetCategory() == kLotteryCategory) {
            // During the lottery's tutorial, step indexes 0 to 99 are marked complete before the
            // category is synced with the progress.
            for (int step = 0; step < kTutorialStepIndexes; ++step)
                tutorial->CompleteStepIndex(0, step);
            tutorial->SyncCategoryWithProgress(kLotteryCategory);
        }
        return false;
    }
    CountPaidSpin(*server);
    return true;
}

// Finds out how the spin was paid, then records it in the spin counter, the game log and the daily
// mission.
void Lottery::CountPaidSpin(const TiXmlElement& server)
{
    UserDataManager* user = UserDataManager::GetInstance();
    PlayerValues* values = user->GetPlayerValues();
    bool paidWithPoints = false;
    int amount = m_leafPrice;
    if (const TiXmlElement* points = server.FirstChildElement("socialpoint")) {
        const int mine = XmlGetChildInt(points, "mypoint");
        // The points must be compared before SetSocialPoints overwrites them. With 500 held
        // locally, a reply of 400 means the spin was paid with points, while 500 means it was paid
        // with leaf and the leaf price is logged.
        paidWithPoints = mine != values->socialPoints;
        if (paidWithPoints)
            amount = values->lotterySpinPrice;
        user->SetSocialPoints(mine, XmlGetChildInt(points, "maxpoint"), XmlGetChildInt(points, "todaypoint"),
                              XmlGetChildInt(points, "maxtodaypoint"));
    }
    user->IncreaseLotterySpinCount();
    // A pet the player already owns is not logged. The test holds because the prize is applied
    // later; after ApplyPet a newly won pet would look owned too.
    if (!(m_result.goodstype == kLotteryPet && user->FindPet(m_result.data1)))
        GameLogManager::GetInstance()->LogLotterySpin(paidWithPoints, amount, m_timeIndex, m_result.rank,
                                                      m_result.goodstype, m_result.data1, m_result.data2);
    OnedayMissionProcess::GetInstance()->AddProgress(kLotteryMission, -1, 1);
}

// Searches by rank rather than by index, since the strip's order comes from the reply. Returns
// null when no card matches, for example for rank 0.
const LotteryGoods* Lottery::FindRank(int rank) const
{
    for (const LotteryGoods& card : m_goods) {
        if (card.rank == rank)
            return &card;
    }
    return nullptr;
}

LotteryGoods* Lottery::FindRank(int rank)
{
    return const_cast<LotteryGoods*>(static_cast<const Lottery*>(this)->FindRank(rank));
}

// Settles a spin: balances first, then the prize, then the ticket counts. True means the result
// was applied, even when the won rank matches no card or the pet was already owned.
bool Lottery::ApplyResult()
{
    if (m_result.ret != 0) {
        ShowMessage(m_result.message.c_str(), false);
        return false;
    }
    UserDataManager* user = UserDataManager::GetInstance();
    // The reply carries the balances after the spin, so they replace the local values instead of
    // being added to them.
    user->SetBlue(m_result.blue);
    user->SetLeaf(m_result.leaf);
    if (const LotteryGoods* won = FindRank(m_result.rank)) {
        const LotteryPrize::Outcome outcome = m_prize.Apply(*won, m_result);
        if (outcome == LotteryPrize::kPetAlreadyOwned)
            ShowMessage(m_result.message.c_str(), false);
        else if (outcome == LotteryPrize::kItemWon)
            ShowWonItem();
    }
    // A missing "v_tickettotal" was read as 0, so it asks for a new list just as a used-up round
    // does.
    if (m_result.ticketTotal <= 0)
        m_reload = true;
    RefreshTickets();
    return true;
}

// Must follow a kItemWon outcome, because the won item is dereferenced without a check. The open
// message is closed first, as m_message can hold just one handle.
void Lottery::ShowWonItem()
{
    PopupManager* popups = PopupManager::GetInstance();
    popups->ClosePopup(m_message);
    m_message = popups->OpenPopup(kPopupItemCard, PopupManager::kTextSize, "");
    popups->SetPopupItem(m_message, *m_prize.GetWonItem(), 1);
    popups->AddButton(m_message, kItemCardButton);
}

// Brings the counts on the cards up to date without fetching the list again. A total of 1000 with
// 250 out leaves 750.
void Lottery::RefreshTickets()
{
    m_totalTickets = m_result.ticketTotal;
    m_remainTickets = m_result.ticketTotal - m_result.ticketOut;
    for (int i = 0; i < LotterySpinResult::kTicketRemainCount; ++i) {
        // Ranks without a card are skipped, and a card whose rank lies beyond the reported counts
        // keeps its old number.
        if (LotteryGoods* card = FindRank(i + 1))
            card->remaingoods = m_result.ticketRemain[i];
    }
}
