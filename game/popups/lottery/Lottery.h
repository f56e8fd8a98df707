#pragma once
// The lobby shop's slot machine: a strip of prize cards in a window, the leaf price of one
// spin and a lever. Pulling the lever asks the game server for a prize; the strip speeds up,
// slows down and stops on the won card, a banner and two bursts play, and the prize is
// written into the player's data. A spin is paid with leaf or with social points. Not a
// popup: the shop layer updates, draws and touches it every frame and deletes it once
// IsAlive turns false. It takes only its own replies (16 and 17, and the save upload that
// went ahead of a spin). Frame thread only.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"
#include "game/popups/lottery/LotteryGoods.h"
#include "game/popups/lottery/LotteryPrize.h"
#include "game/popups/lottery/LotterySpinResult.h"
#include "game/popups/lottery/LotteryWinEffect.h"

#include <memory>
#include <vector>

class SpriteDataManager;
class TiXmlElement;
struct RXHttpRequest;

typedef int PopupHandle;

class Lottery {
  public:
    enum Flow { kLoad = 0, kWaitList = 1, kSpinSent = 2, kSlowing = 3, kStopping = 4, kWinEffects = 5, kIdle = 6 };
    enum Lever { kLeverIdle = 0, kLeverHeld = 1, kLeverSpringing = 2, kStripDragged = 3 };
    static constexpr double kLeverRest = -120.0;
    static constexpr double kLeverPulled = 120.0;
    static constexpr double kTapPitch = 180.0;

    Lottery();
    virtual ~Lottery();
    Lottery(const Lottery&) = delete;
    Lottery& operator=(const Lottery&) = delete;

    void Update();
    // Nothing before the prize list arrived.
    void Draw();
    // The last touch event of the engine's touch table.
    void Touch();

    // False once the closing fade has ended; the owner then deletes it.
    bool IsAlive() const { return m_alive; }
    // True from the spin request until the result is applied.
    bool IsBusy() const { return m_spinning; }

    Flow GetFlowStep() const { return m_flow; }
    Lever GetLeverState() const { return m_lever; }
    double GetLeverValue() const { return m_leverTween.current.y; }
    // The card in the middle of the window; null without cards.
    const LotteryGoods* GetCentreCard() const;
    double GetStripOffset() const { return m_stripTween.current.x; }
    double GetCardPitch() const { return m_pitch; }
    int GetCardCount() const { return static_cast<int>(m_goods.size()); }
    const LotteryGoods* GetCard(int index) const;
    // The panel centre, the lever area and the strip window of the layout.
    VtPoint GetPanelCentre() const { return m_panelTween.current; }
    VtRect GetLeverArea() const { return m_leverArea; }
    VtRect GetStripWindow() const { return m_stripWindow; }
    bool IsBannerShown() const { return m_winEffect.IsBannerShown(); }
    bool IsFading() const { return m_fadeTween.IsActive(); }

  private:
    static constexpr int kLotteryCategory = 10;
    static constexpr int kCentred = 2;
    // Lottery.cpp: the frame and the flow.
    void UpdateStrip();
    void UpdateFlow();
    void UpdateMessage();
    void UpdateTutorialStep();
    void StartWinEffect();
    void WaitForList();
    void WaitForSpin();
    void Reload();
    void Close();
    void StopWithMessage(const char* text, bool reload);
    void ShowMessage(const char* text, bool withCancel);
    void ClosePetPreview();
    // LotteryRequests.cpp: the exchanges.
    void RequestList();
    void RequestSpin();
    bool CanPay();
    RXHttpRequest* TakeOwnReply(int id);
    void RecvGoodsData(RXHttpRequest* record);
    void ReadGoods(const TiXmlElement& server);
    // False when the reply had no "server" element.
    bool RecvSpinResult(RXHttpRequest* record);
    void CountPaidSpin(const TiXmlElement& server);
    // The prize and the tickets of an applied spin result.
    bool ApplyResult();
    void ShowWonItem();
    void RefreshTickets();
    const LotteryGoods* FindRank(int rank) const;
    LotteryGoods* FindRank(int rank);
    // LotteryScreen.cpp: layout, touches and drawing.
    void Layout();
    void RefreshStripWindow();
    bool IsTouchable() const;
    void TouchBegan(VtPoint at);
    void TouchMoved(VtPoint at);
    void TouchEnded(VtPoint at);
    bool IsTutorialGated() const;
    void SpringLever();
    void ReleaseStrip(double x);
    void TapCard(VtPoint at);
    void OpenPetPreview(const LotteryGoods& card);
    void StepCentre(int direction);
    int CardIndex(int offset) const;
    bool DrawCard(double x, double y, const LotteryGoods& card);
    void DrawCardContents(double x, double y, const LotteryGoods& card);
    void DrawStrip();
    void DrawMachine();
    void DrawLever();
    void DrawWinEffect();
    void DrawTutorial();

    bool m_alive = true;
    bool m_recentre = false;
    bool m_spinning = false;
    bool m_closing = false;
    bool m_reload = false;
    int m_tutorialStep = -1;
    bool m_shopOffer = false;
    Flow m_flow = kLoad;
    Lever m_lever = kLeverIdle;

    SpriteDataManager* m_machine = nullptr;
    SpriteDataManager* m_shopIcons = nullptr;
    SpriteDataManager* m_itemIcons = nullptr;
    SpriteDataManager* m_common = nullptr;
    SpriteDataManager* m_pets = nullptr;
    double m_pitch = kTapPitch;

    PopupHandle m_message = -1;
    PopupHandle m_indicator = -1;
    PopupHandle m_petPreview = -1;
    VtRect m_stripWindow;
    VtRect m_leverArea;
    VtRect m_tapArea;
    double m_spinStart = 0.0;
    // Game-clock time after which a failed spin transfer stops the strip; 0 when none.
    double m_delayDeadline = 0.0;

    Tween m_panelTween;
    Tween m_fadeTween;
    Tween m_leverTween;
    Tween m_leverBaseTween;
    Tween m_stripTween;
    Tween m_speedTween;
    Tween m_hintTween;
    LotteryWinEffect m_winEffect;

    std::vector<LotteryGoods> m_goods;
    int m_centre = 0;

    int m_timeIndex = 0;
    int m_totalTickets = 0;
    int m_remainTickets = 0;
    int m_spinCount = 0;
    int m_leafPrice = 0;
    LotterySpinResult m_result;
    LotteryPrize m_prize;

    bool m_tapCandidate = false;
    bool m_leverPulled = false;
    bool m_resultShown = false;
    bool m_pointsSuffice = false;
};
