/*
 * Pins down which popup class the table builds for each type number, and that numbers outside the
 * range build nothing. The expected pairs stand in one array, and a single test walks it, building
 * every type and comparing the exact class of the result. The types seen on the way are collected
 * in a set, which is then checked against the whole range from 0 to the manager's last type. A new
 * popup type therefore needs both its entry in the table under test and a row here.
 */
#include "game/popups/PopupTable.h"

#include "game/foundation/popups/PopupBase.h"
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

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <typeindex>
#include <typeinfo>

namespace {

// One expectation: a type number and the exact class that must come out of the table for it. The
// two names need not match: kPopupMessageBox opens as a PopupWindow and kPopupItemCard as a
// PopupItemBase.
struct PopupTableRow {
    int type;
    // Held as std::type_index because std::type_info cannot be copied into a row; the index can be
    // copied and compares equal for the same class.
    std::type_index popupClass;
};

// Each type with the class it opens as, in type order.
const PopupTableRow kPopupTableRows[] = {
    {kPopupIndicator, typeid(PopupIndicator)},
    {kPopupMessageBox, typeid(PopupWindow)},
    {kPopupTextField, typeid(PopupTextField)},
    {kPopupWebView, typeid(PopupWebView)},
    {kPopupItemCard, typeid(PopupItemBase)},
    {kPopupItemUpgrade, typeid(PopupItemUpgrade)},
    {kPopupItemBuy, typeid(PopupItemBuy)},
    {kPopupItemOptionReload, typeid(PopupItemOptionReload)},
    {kPopupItemUpgradeResult, typeid(PopupItemUpgradeResult)},
    {kPopupItemSellResult, typeid(PopupItemSellResult)},
    {kPopupSlotBuy, typeid(PopupSlotBuy)},
    {kPopupAutoEquipResult, typeid(PopupAutoEquipResult)},
    {kPopupLevelUp, typeid(PopupLevelUp)},
    {kPopupPresent, typeid(PopupPresent)},
    {kPopupAccountNew, typeid(PopupAccountNew)},
    {kPopupAccount, typeid(PopupAccount)},
    {kPopupSignup, typeid(PopupSignup)},
    {kPopupLanguage, typeid(PopupLanguage)},
    {kPopupNetworkIndicator, typeid(PopupNetworkIndicator)},
    {kPopupAutoText, typeid(PopupAutoText)},
    {kPopupService, typeid(PopupService)},
    {kPopupPetShopBuy, typeid(PetShopPopupBuy)},
    {kPopupSceneResultReward, typeid(PopupSceneResultReward)},
    {kPopupSocial, typeid(PopupSocial)},
    {kPopupAppReview, typeid(PopupAppReview)},
    {kPopupHeroLevelup, typeid(PopupHeroLevelup)},
    {kPopupPresentToUser, typeid(PopupPresentToUser)},
    {kPopupBattleResult, typeid(PopupBattleResult)},
    {kPopupBattleReward, typeid(PopupBattleReward)},
    {kPopupInviteReward, typeid(PopupInviteReward)},
    {kPopupSocialLastWeekRank, typeid(PopupSocialLastWeekRank)},
    {kPopupAttendance, typeid(PopupAttendance)},
    {kPopupStageTopRank, typeid(PopupStageTopRank)},
    {kPopupRankUserDetail, typeid(PopupRankUserDetail)},
    {kPopupDefenceRankUserDetail, typeid(PopupDefenceRankUserDetail)},
    {kPopupStageRanking, typeid(PopupStageRanking)},
    {kPopupDormantReward, typeid(PopupDormantReward)},
    {kPopupBuyEvent, typeid(PopupBuyEvent)},
    {kPopupSocialPointInfo, typeid(PopupSocialPointInfo)},
    {kPopupDefenceModeInfo, typeid(PopupDefenceModeInfo)},
    {kPopupAutoSell, typeid(PopupAutoSell)},
    {kPopupCongratulation, typeid(PopupCongratulation)},
    {kPopupDefenceLevelSkip, typeid(PopupDefenceLevelSkip)},
    {kPopupRecommendGoods, typeid(PopupRecommendGoods)},
    {kPopupOpenHardMode, typeid(PopupOpenHardMode)},
    {kPopupEvolution, typeid(PopupEvolution)},
    {kPopupEvolutionResult, typeid(PopupEvolution_Result)},
    {kPopupBuyEvent2, typeid(PopupBuyEvent2)},
    {kPopupDailyMission, typeid(PopupDailyMission)},
    {kPopupPaymentMethodSelect, typeid(PopupPaymentMethodSelect)},
    {kPopupBuyEventWebView, typeid(PopupBuyEventWebView)},
};

} // namespace

// Works in three passes: build and compare each row, look for types without a row, then try
// numbers outside the range. The first pass alone would not notice a type that was added to the
// enum but not to the rows.
TEST(PopupTable, EveryTypeBuildsItsOwnClassAndNoOtherTypeBuildsAnything)
{
    std::set<int> listed;
    for (const PopupTableRow& row : kPopupTableRows) {
        // The test owns what Build returns, so the unique_ptr destroys each popup before the next
        // row is built. Nothing is opened through the popup manager here.
        std::unique_ptr<PopupBase> popup(PopupTable::Build(row.type));
        ASSERT_NE(nullptr, popup) << row.type;
        // typeid needs the object, not the pointer, to report the class that was really built.
        // Applied to a PopupBase reference it gives the dynamic class, so a row passes only on an
        // exact match; a base class or a subclass of the expected one fails.
        const PopupBase& built = *popup;
        EXPECT_EQ(row.popupClass, std::type_index(typeid(built))) << row.type;
        listed.insert(row.type);
    }
    // The bound is inclusive, because kLastType is itself a valid type. The set's count is 1 for a
    // listed type and 0 for one without a row, so raising kLastType without adding a row fails
    // here with the number in the message.
    for (int type = 0; type <= PopupManager::kLastType; ++type)
        EXPECT_EQ(1u, listed.count(type)) << "type " << type << " has no row";
    // The two numbers just outside the valid range, -1 and kLastType + 1, catch a bound that is
    // off by one, and 1000 lies far beyond it. Build has to answer null for them, not fall back to
    // some default popup.
    for (int type : {-1, PopupManager::kLastType + 1, 1000})
        EXPECT_EQ(nullptr, PopupTable::Build(type)) << type;
}
