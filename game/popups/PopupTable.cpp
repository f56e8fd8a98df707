/*
 * Turns a popup type number into a new popup object and offers that service to PopupManager.
 * Register gives the manager the address of Build, so one function pointer is the whole link
 * between the two. Build only allocates: it does not call Init, set a tag or open anything, and it
 * keeps no pointer to what it made. The switch holds no state, so two calls with the same type
 * give two separate objects.
 */
#include "game/popups/PopupTable.h"

#include "game/foundation/popups/PopupItemBase.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/items/popups/PopupAutoEquipResult.h"
#include "game/items/popups/PopupAutoSell.h"
#include "game/items/popups/PopupItemBuy.h"
#include "game/items/popups/PopupItemOptionReload.h"
#include "game/items/popups/PopupItemSellResult.h"
#include "game/items/popups/PopupItemUpgrade.h"
#include "game/items/popups/PopupItemUpgradeResult.h"
#include "game/lobby/pets/PetShopPopupBuy.h"
#include "game/popups/PopupAttendance.h"
#include "game/popups/PopupAutoText.h"
#include "game/popups/PopupIndicator.h"
#include "game/popups/PopupLanguage.h"
#include "game/popups/PopupNetworkIndicator.h"
#include "game/popups/PopupService.h"
#include "game/popups/account/PopupAccount.h"
#include "game/popups/account/PopupAccountNew.h"
#include "game/popups/account/PopupSignup.h"
#include "game/popups/account/PopupTextField.h"
#include "game/popups/defence/PopupDefenceLevelSkip.h"
#include "game/popups/defence/PopupDefenceModeInfo.h"
#include "game/popups/defence/PopupDefenceRankUserDetail.h"
#include "game/popups/events/PopupBuyEvent.h"
#include "game/popups/events/PopupBuyEvent2.h"
#include "game/popups/events/PopupBuyEventWebView.h"
#include "game/popups/events/PopupPaymentMethodSelect.h"
#include "game/popups/events/PopupRecommendGoods.h"
#include "game/popups/levelup/PopupEvolution.h"
#include "game/popups/levelup/PopupEvolution_Result.h"
#include "game/popups/levelup/PopupHeroLevelup.h"
#include "game/popups/levelup/PopupLevelUp.h"
#include "game/popups/missions/PopupDailyMission.h"
#include "game/popups/purchases/PopupSlotBuy.h"
#include "game/popups/rewards/PopupAppReview.h"
#include "game/popups/rewards/PopupCongratulation.h"
#include "game/popups/rewards/PopupDormantReward.h"
#include "game/popups/rewards/PopupInviteReward.h"
#include "game/popups/rewards/PopupOpenHardMode.h"
#include "game/popups/rewards/PopupPresent.h"
#include "game/popups/rewards/PopupSceneResultReward.h"
#include "game/popups/versus/PopupBattleResult.h"
#include "game/popups/versus/PopupBattleReward.h"
#include "game/popups/web/PopupWebView.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/popups/PopupPresentToUser.h"
#include "game/social/popups/PopupRankUserDetail.h"
#include "game/social/popups/PopupSocialLastWeekRank.h"
#include "game/social/popups/PopupSocialPointInfo.h"
#include "game/social/popups/PopupStageRanking.h"
#include "game/social/popups/PopupStageTopRank.h"

// Runs the constructor of the chosen class, so whatever a constructor reads is fixed at this
// moment: PopupAccountNew takes the player's login type here, and PopupSignup already creates its
// four text fields. Build hands out the sole pointer, so its caller must delete the object or pass
// it on, and must test for null first because an unlisted type yields no popup.
PopupBase* PopupTable::Build(int type)
{
    switch (type) {
    // The message box has no class of its own; the plain window itself serves as one.
    case kPopupMessageBox:
        return new PopupWindow();
    // PopupWebView derives straight from PopupBase, unlike the account forms, so code that
    // receives this result must not assume a PopupWindow.
    case kPopupWebView:
        return new PopupWebView();
    case kPopupTextField:
        return new PopupTextField();
    // PopupAccountNew::CloseOnChoice looks its popup up by this same type and asks for a
    // PopupAccountNew, so the type and the class must stay paired.
    case kPopupAccountNew:
        return new PopupAccountNew();
    case kPopupAccount:
        return new PopupAccount();
    // The form allocates its text fields while it is being constructed and frees them in its
    // destructor, so even a popup that is built and never shown has to be deleted.
    case kPopupSignup:
        return new PopupSignup();
    case kPopupLanguage:
        return new PopupLanguage();
    case kPopupSocial:
        return new PopupSocial();
    case kPopupAppReview:
        return new PopupAppReview();
    case kPopupInviteReward:
        return new PopupInviteReward();
    case kPopupService:
        return new PopupService();
    case kPopupAttendance:
        return new PopupAttendance();
    case kPopupPetShopBuy:
        return new PetShopPopupBuy();
    case kPopupDailyMission:
        return new PopupDailyMission();
    case kPopupBuyEvent:
        return new PopupBuyEvent();
    case kPopupBuyEvent2:
        return new PopupBuyEvent2();
    case kPopupRecommendGoods:
        return new PopupRecommendGoods();
    // The new object holds reward id -1 until SetReward is called on it.
    case kPopupSceneResultReward:
        return new PopupSceneResultReward();
    case kPopupBattleResult:
        return new PopupBattleResult();
    case kPopupPaymentMethodSelect:
        return new PopupPaymentMethodSelect();
    case kPopupBuyEventWebView:
        return new PopupBuyEventWebView();
    // The price and the buy button come from SetTag, so the popup needs its tag after it is built.
    case kPopupSlotBuy:
        return new PopupSlotBuy();
    case kPopupBattleReward:
        return new PopupBattleReward();
    case kPopupDefenceRankUserDetail:
        return new PopupDefenceRankUserDetail();
    case kPopupDefenceModeInfo:
        return new PopupDefenceModeInfo();
    case kPopupDefenceLevelSkip:
        return new PopupDefenceLevelSkip();
    case kPopupCongratulation:
        return new PopupCongratulation();
    case kPopupOpenHardMode:
        return new PopupOpenHardMode();
    case kPopupPresent:
        return new PopupPresent();
    case kPopupDormantReward:
        return new PopupDormantReward();
    case kPopupHeroLevelup:
        return new PopupHeroLevelup();
    case kPopupStageTopRank:
        return new PopupStageTopRank();
    case kPopupPresentToUser:
        return new PopupPresentToUser();
    case kPopupSocialLastWeekRank:
        return new PopupSocialLastWeekRank();
    case kPopupRankUserDetail:
        return new PopupRankUserDetail();
    case kPopupStageRanking:
        return new PopupStageRanking();
    case kPopupSocialPointInfo:
        return new PopupSocialPointInfo();
    case kPopupIndicator:
        return new PopupIndicator();
    case kPopupNetworkIndicator:
        return new PopupNetworkIndicator();
    // PopupTextField opens this type to show its length message when the typed text is refused.
    case kPopupAutoText:
        return new PopupAutoText();
    case kPopupEvolution:
        return new PopupEvolution();
    case kPopupEvolutionResult:
        return new PopupEvolution_Result();
    case kPopupItemBuy:
        return new PopupItemBuy();
    case kPopupItemUpgrade:
        return new PopupItemUpgrade();
    case kPopupItemUpgradeResult:
        return new PopupItemUpgradeResult();
    case kPopupItemSellResult:
        return new PopupItemSellResult();
    case kPopupAutoEquipResult:
        return new PopupAutoEquipResult();
    case kPopupAutoSell:
        return new PopupAutoSell();
    case kPopupItemOptionReload:
        return new PopupItemOptionReload();
    // The item base class is created directly here, so it has to stay a concrete class.
    case kPopupItemCard:
        return new PopupItemBase();
    case kPopupLevelUp:
        return new PopupLevelUp();
    // Null, rather than some fallback window, lets the caller tell an unknown type from a built
    // popup.
    default:
        return nullptr;
    }
}

// Hands over a function pointer, not an object, so no PopupTable has to exist or stay alive. It
// has to run before the manager needs to build one of these types.
void PopupTable::Register()
{
    PopupManager::GetInstance()->SetPopupBuilder(&PopupTable::Build);
}
