/*
 * Runs a lottery machine from loading its prize cards to showing a win. Update advances the tweens
 * and the card strip, then UpdateFlow moves m_flow on: the list is requested and awaited, and a
 * good spin reply takes the strip through slowing, stopping and win effects back to idle. m_centre
 * is the card in the middle and m_stripTween holds the strip's offset from it. A failed list
 * closes the machine, an overdue spin stops it with a message, and a finished fade-out clears
 * m_alive.
 */
#include "game/popups/lottery/Lottery.h"

#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/lobby/pets/PetShopPopupBuy.h"

namespace {

constexpr int kCardFrame = 46;

constexpr uint32_t kLotteryShownFlag = 16;
constexpr int kTutorialSteps = 7;
constexpr int kFinished = 2;
constexpr float kFadeSeconds = 0.35f;
constexpr float kSlowingSeconds = 3.5f;
// UpdateStrip adds the speed to the strip's offset once per update, so this is a distance per
// update; it is negative because the strip runs towards smaller x.
constexpr float kSlowSpeed = -10.0f;
constexpr double kDelaySeconds = 15.0;
// The same button confirms a plain message; it leads to the shop when m_shopOffer is set.
constexpr int kShopButton = PopupWindow::kMessageButton;
constexpr int kCancelButton = PopupWindow::kCloseButton;
constexpr int kCurrencyShopTab = 1;
constexpr int kShopLayer = 22;

} // namespace

Lottery::Lottery()
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_machine = atlas->Get(kSheetLottery);
    m_shopIcons = atlas->Get(kSheetLeafShop);
    m_itemIcons = atlas->Get(kSheetCostume);
    m_common = atlas->Get(kSheetUi1);
    m_pets = atlas->Get(kSheetCharacterShop);
    const double cardWidth = m_machine ? m_machine->GetFrameRect(kCardFrame).width : 0.0;
    // A set without the card frame keeps the tap pitch, so the strip never divides by zero.
    if (cardWidth > 0)
        m_pitch = cardWidth;
    m_leverTween.SetCurrent(0.0, kLeverRest);
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // The flag is set before Save, so a later opening that finds it leaves the tutorial's progress
    // alone.
    if (!tutorial->HasShownFlags(kLotteryShownFlag)) {
        tutorial->SetShownFlags(kLotteryShownFlag);
        tutorial->SetCategory(kLotteryCategory);
        tutorial->ResetCategory();
        tutorial->SetAllFinished(false);
        tutorial->Save();
    }
}

Lottery::~Lottery()
{
    // Destruction in the middle of a spin would otherwise skip the SetPaused(false) that follows
    // the win effects.
    MoneyManager::GetInstance()->SetPaused(false);
}

const LotteryGoods* Lottery::GetCentreCard() const
{
    return m_goods.empty() ? nullptr : &m_goods[static_cast<size_t>(m_centre)];
}

const LotteryGoods* Lottery::GetCard(int index) const
{
    return index >= 0 && index < GetCardCount() ? &m_goods[static_cast<size_t>(index)] : nullptr;
}

// Wraps in both directions: with 5 cards and centre 0, offset -1 gives -1 + 5 = 4, and the last
// modulo brings larger sums back into range. It needs at least one card, since the count is the
// divisor; StepCentre checks that first.
int Lottery::CardIndex(int offset) const
{
    const int count = GetCardCount();
    return ((m_centre + offset) % count + count) % count;
}

void Lottery::StepCentre(int direction)
{
    if (!m_goods.empty())
        m_centre = CardIndex(direction);
}

void Lottery::Update()
{
    for (Tween* tween :
         {&m_panelTween, &m_fadeTween, &m_leverTween, &m_leverBaseTween, &m_stripTween, &m_speedTween, &m_hintTween})
        tween->Update();
    if (m_closing && m_fadeTween.current.x <= 0.0)
        m_alive = false;
    ClosePetPreview();
    UpdateStrip();
    // The flag is cleared as it is read, so one pull makes one request.
    if (m_leverPulled) {
        m_leverPulled = false;
        RequestSpin();
        SpringLever();
    }
    // A reload waits for the banner and comes ahead of RefreshStripWindow and UpdateFlow, so that
    // both meet the emptied list and the kLoad state in the same update.
    if (m_winEffect.UpdateBanner() && m_reload)
        Reload();
    RefreshStripWindow();
    UpdateFlow();
    UpdateMessage();
    if (m_lever == kLeverSpringing && !m_leverTween.IsActive())
        m_lever = kLeverIdle;
    m_winEffect.UpdateBursts();
    UpdateTutorialStep();
}

void Lottery::ClosePetPreview()
{
    if (m_petPreview == -1)
        return;
    PopupManager* popups = PopupManager::GetInstance();
    auto* preview = popups->FindPopupAs<PetShopPopupBuy>(m_petPreview, kPopupPetShopBuy);
    // A preview that can't be found is treated like a finished one, so its id is cleared too.
    if (preview && !preview->IsDone())
        return;
    popups->ClosePopup(m_petPreview);
    m_petPreview = -1;
}

void Lottery::UpdateStrip()
{
    if (!m_spinning) {
        // Refreshed here between spins, so the strip's turning does not change the answer.
        m_pointsSuffice = UserDataManager::GetInstance()->GetPlayerValues()->socialPoints >=
                          UserDataManager::GetInstance()->GetPlayerValues()->lotterySpinPrice;
        return;
    }
    if (m_goods.empty()) {
        m_spinning = false;
        return;
    }
    // With pitch 200, offset -195 and speed -10 give -205. The next card becomes the centre and
    // adding the pitch leaves -5, so the cards do not jump on screen.
    double offset = m_stripTween.current.x + m_speedTween.current.x;
    if (offset < -m_pitch) {
        StepCentre(1);
        SoundManager::GetInstance()->PlaySound(kSoundTick);
        offset += m_pitch;
    }
    m_stripTween.SetCurrent(offset, 0.0);
}

void Lottery::Reload()
{
    m_reload = false;
    m_flow = kLoad;
    m_goods.clear();
    m_centre = 0;
    m_prize.Forget();
}

void Lottery::UpdateTutorialStep()
{
    m_tutorialStep = -1;
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->GetCategory() != kLotteryCategory)
        return;
    // The lowest active step wins; with none active the value stays -1.
    for (int step = 0; step < kTutorialSteps; ++step) {
        if (tutorial->IsStepActive(step)) {
            m_tutorialStep = step;
            return;
        }
    }
}

void Lottery::UpdateFlow()
{
    switch (m_flow) {
    case kLoad:
        m_indicator = PopupManager::GetInstance()->OpenPopup(kPopupNetworkIndicator, PopupManager::kTextSize, "");
        RequestList();
        m_flow = kWaitList;
        break;
    case kWaitList:
        WaitForList();
        break;
    case kSpinSent:
        WaitForSpin();
        break;
    // The strip can go on turning after the speed tween has ended. Once the won rank is on the
    // next card, kStopping waits for StepCentre to bring it to the middle, so the card rolls into
    // place.
    case kSlowing: {
        const LotteryGoods* next = GetCard(CardIndex(1));
        if (!m_speedTween.IsActive() && next && next->rank == m_result.rank)
            m_flow = kStopping;
        // A won rank on no card: stop where the strip is once it has slowed down.
        if (!m_speedTween.IsActive() && !FindRank(m_result.rank))
            m_flow = kStopping;
        break;
    }
    case kStopping: {
        const LotteryGoods* centre = GetCentreCard();
        const bool wonRankListed = FindRank(m_result.rank) != nullptr;
        if (!centre || centre->rank == m_result.rank || !wonRankListed) {
            m_stripTween.Stop();
            // Without the won card the strip settles on the card in the middle.
            if (!wonRankListed)
                m_stripTween.SetCurrent(0.0, 0.0);
            m_speedTween.Stop();
            m_speedTween.SetCurrent(0.0, 0.0);
            m_flow = kWinEffects;
            StartWinEffect();
        }
        break;
    }
    case kWinEffects:
        // m_spinning stays set until the bursts have ended; the result is applied and MoneyManager
        // resumed after that.
        if (!m_winEffect.AreBurstsFinished())
            return;
        m_resultShown = true;
        m_spinning = false;
        m_flow = kIdle;
        ApplyResult();
        MoneyManager::GetInstance()->SetPaused(false);
        break;
    case kIdle:
        break;
    }
}

// The bursts of the won card's kind at the panel centre, the win sound and the banner.
void Lottery::StartWinEffect()
{
    const LotteryGoods* won = FindRank(m_result.rank);
    m_winEffect.Start(won ? won->goodstype : -1, m_panelTween.current, m_shopIcons);
}

void Lottery::WaitForList()
{
    RXHttpRequest* reply = TakeOwnReply(HP_LOTTERY_ITEMLIST);
    if (!reply)
        return;
    PopupManager* popups = PopupManager::GetInstance();
    // Without a list there are no cards to show, so the error is flagged and the machine fades
    // out.
    if (reply->status != kFinished) {
        popups->SetServerErrorPending(true);
        popups->ClosePopup(m_indicator);
        m_indicator = -1;
        Close();
        return;
    }
    Layout();
    m_fadeTween.Start(0.0f, 0.0f, 1.0f, 1.0f, kFadeSeconds, Tween::kEaseInOut);
    RecvGoodsData(reply);
    popups->ClosePopup(m_indicator);
    m_indicator = -1;
    m_flow = kIdle;
}

void Lottery::WaitForSpin()
{
    // A reply is not taken while the speed tween runs, so the slowdown below starts from the speed
    // that tween ended with.
    if (m_speedTween.IsActive())
        return;
    // A deadline of 0 means none is set. A failed reply sets one 15 seconds ahead and leaves the
    // flow in kSpinSent, so a good reply can still be taken until then.
    if (m_delayDeadline > 0.0 && TimeManager::Now() >= m_delayDeadline) {
        m_delayDeadline = 0.0;
        StopWithMessage(TextScript::GetInstance()->GetText("network_delay"), false);
        return;
    }
    RXHttpRequest* reply = TakeOwnReply(HP_LOTTERY_SPIN);
    if (!reply)
        return;
    RXHttp* http = RXHttp::GetInstance();
    // Save replies can turn up here as well. They are dealt with and the wait for the spin goes
    // on; a failed save sends the deferred request instead.
    if (reply->id == HP_SAVE_DATA) {
        if (reply->status == kFinished)
            http->RecvSaveData(reply, true);
        else
            http->SendDeferredRequest();
        return;
    }
    if (reply->status != kFinished) {
        m_delayDeadline = TimeManager::Now() + kDelaySeconds;
        return;
    }
    m_delayDeadline = 0.0;
    if (!RecvSpinResult(reply))
        return;
    m_flow = kSlowing;
    m_speedTween.Start(m_speedTween.GetX(), 0.0f, kSlowSpeed, 0.0f, kSlowingSeconds, Tween::kLinear);
}

// The strip stops where it is and the prize list is recentred when it comes next.
void Lottery::StopWithMessage(const char* text, bool reload)
{
    m_spinning = false;
    m_recentre = true;
    m_stripTween.Stop();
    m_speedTween.Stop();
    // An offset of 0 puts the card at m_centre exactly in the middle.
    m_stripTween.SetCurrent(0.0, 0.0);
    m_speedTween.SetCurrent(0.0, 0.0);
    m_flow = kIdle;
    m_winEffect.FinishBanner();
    // The reload is just noted here; Update starts it when UpdateBanner next returns true.
    m_reload = reload;
    MoneyManager::GetInstance()->SetPaused(false);
    ShowMessage(text, false);
}

void Lottery::ShowMessage(const char* text, bool withCancel)
{
    PopupManager* popups = PopupManager::GetInstance();
    // While a message is open, a new text is dropped, not queued.
    if (popups->FindPopup(m_message))
        return;
    m_message = popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize, text);
    popups->AddButton(m_message, kShopButton);
    if (withCancel)
        popups->AddButton(m_message, kCancelButton);
}

void Lottery::UpdateMessage()
{
    if (m_message == -1)
        return;
    PopupManager* popups = PopupManager::GetInstance();
    // The box can also disappear without a click seen here. The offer is cleared with it, so that
    // the next plain message does not open the shop.
    if (!popups->FindPopup(m_message)) {
        m_message = -1;
        m_shopOffer = false;
        return;
    }
    if (popups->IsButtonClicked(m_message, kShopButton)) {
        popups->ClosePopup(m_message);
        m_message = -1;
        if (m_shopOffer) {
            MoneyManager::GetInstance()->OpenShopTab(kCurrencyShopTab);
            MoneyManager::GetInstance()->SetLobbyStartLayer(kShopLayer);
        }
        m_shopOffer = false;
    } else if (popups->IsButtonClicked(m_message, kCancelButton)) {
        popups->ClosePopup(m_message);
        m_message = -1;
        m_shopOffer = false;
    }
}

void Lottery::Close()
{
    // A second call would restart the fade from 1 and delay the moment when Update clears m_alive.
    if (m_closing)
        return;
    m_fadeTween.Start(1.0f, 1.0f, 0.0f, 0.0f, kFadeSeconds, Tween::kEaseInOut);
    m_closing = true;
}
