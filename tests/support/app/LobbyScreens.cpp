/*
 * Builds the table of lobby screens a test can walk. An entry names a screen and the one it opens
 * from, and carries functions that open it by taps, tell when it is shown and give the rectangle
 * to tap to close it. The helpers before the table find the live scene, layer, page or popup when
 * they are called, so the table can be built before its screens exist. Several of them use their
 * screen without a null check, so an entry's opening needs its parent screen shown, and its
 * closing rectangle needs the entry's own shown condition to hold.
 */
#include "tests/support/app/LobbyScreens.h"

#include "engine/scene/RXProjectSceneMain.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/CornerCloseSquare.h"
#include "game/foundation/ui/Scroll.h"
#include "game/items/EquipmentItemPage.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/Item.h"
#include "game/items/SceneLobbyEquipment.h"
#include "game/items/popups/PopupItemUpgradeResult.h"
#include "game/items/shop/EquipmentShop.h"
#include "game/items/shop/SceneLobbyEquipmentShop.h"
#include "game/lobby/LobbyMenuEntry.h"
#include "game/lobby/SceneLeafBlueShop.h"
#include "game/lobby/SceneLobby.h"
#include "game/lobby/SceneLobbyLayerInfiniteMode.h"
#include "game/lobby/SceneLobbyLayerShop.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/lobby/pets/SceneLobbyLayerPetCollection.h"
#include "game/lobby/screens/SceneLobbyLayerAchievement.h"
#include "game/lobby/screens/SceneLobbyLayerCredit.h"
#include "game/lobby/screens/SceneLobbyLayerOption.h"
#include "game/popups/account/PopupAccountNew.h"
#include "game/popups/missions/PopupDailyMission.h"
#include "game/popups/web/PopupWebView.h"
#include "game/social/hub/PopupSocial.h"
#include "game/stageselect/DeckPanel.h"
#include "game/stageselect/SceneStageSelect.h"
#include "game/stageselect/StageInformation.h"
#include "game/stageselect/StageMapPanel.h"
#include "game/stageselect/WorldMapMarker.h"
#include "game/stageselect/WorldMapView.h"
#include "game/store/CurrencyProduct.h"
#include "game/store/CurrencyShop.h"
#include "game/store/SpecialOffer.h"
#include "game/store/SpecialOfferShop.h"
#include "port/clients/GameCenterScreen.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebNavigator.h"
#include "port/ui/web/WebPage.h"
#include "port/ui/web/WebView.h"
#include "tests/support/app/BagCards.h"
#include "tests/support/app/LobbyRoad.h"
#include "tests/support/app/MainRoadApp.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/render/DrawnSymbols.h"
#include "tools/local_world/publisher/HelpSite.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

namespace {

using Home = SceneLobbyLayerInfiniteMode;

constexpr int kScreenFrames = LobbyRoad::kSceneFrames;

// Where the symbol of the set shows on top, or an empty rectangle.
VtRect Shown(const std::vector<DrawnSymbol>& drawn, const std::string& setFile, int index)
{
    // Later symbols are drawn over earlier ones, so the search runs from the end: if the symbol
    // was drawn third and again eighth, the eighth one's rectangle is returned.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        if (it->setFile == setFile && it->index == index)
            return it->rect;
    return VtRect();
}

// Gives null outside the lobby and also when the lobby shows another layer, so a plain null test
// on the result serves as the shown condition of several table entries.
template <typename Layer> Layer* LobbyLayer()
{
    SceneLobby* lobby = LobbyRoad::Lobby();
    return lobby ? dynamic_cast<Layer*>(lobby->GetLayer()) : nullptr;
}

PopupSocial* SocialPanel()
{
    return LobbyRoad::HomeScreen() ? LobbyRoad::HomeScreen()->GetSocialPanel() : nullptr;
}

// The mode alone is not enough, since the panel can be in a mode with requests still pending; both
// must hold before its contents are read or the home screen counts as shown.
bool SocialPanelIn(int mode)
{
    return SocialPanel() && SocialPanel()->GetMode() == mode && SocialPanel()->GetPendingRequestCount() == 0;
}

// The button's rectangle on the newest popup of the type, or an empty one when no such popup is
// listed or the type is -1, as NewestOf may give.
VtRect PopupButton(int type, int id)
{
    const std::optional<PopupListing> popup = PopupInspector::Find(MainRoadApp::NewestPopup(type));
    return popup ? popup->ButtonRect(id) : VtRect();
}

SceneLobbyLayerShop* ShopScreen()
{
    return LobbyLayer<SceneLobbyLayerShop>();
}

// Null until the shop layer, its item shop and that shop's page are all there, so a wait can call
// it on every frame while the screens are still being built.
EquipmentShop* ItemShopPage()
{
    SceneLobbyLayerShop* shop = ShopScreen();
    return shop && shop->GetItemShop() ? shop->GetItemShop()->GetPage() : nullptr;
}

// The leaf, blue or soul shop with nothing over it.
bool CurrencyShopIdle()
{
    // The leaf, blue and soul shops share one scene class, so this does not tell which of them is
    // up; the walk knows it from the category it tapped.
    return LobbyScreens::CurrencyShopShown() && PopupManager::GetInstance()->GetCount() == 0;
}

// A person's tap on the middle of the shop's first product.
void TapFirstProduct(MainRoadApp& road)
{
    const std::vector<CurrencyProduct*>& products = LobbyScreens::CurrencyShopShown()->GetVisibleList();
    ASSERT_FALSE(products.empty()) << "the shop shows no product";
    // The row is x, y, width, height: a row at (100, 200) of 300 by 80 is tapped at (250, 240).
    const double* row = products.front()->rowRect;
    road.Tap(row[0] + row[2] / 2, row[1] + row[3] / 2);
}

SpecialOfferShop* SpecialOffersShown()
{
    // The offers object can exist in states other than kShown; null is returned for those too, so
    // callers never read offers that are not on show.
    SpecialOfferShop* offers = ShopScreen() ? ShopScreen()->GetSpecialOffers() : nullptr;
    return offers && offers->GetState() == SpecialOfferShop::kShown ? offers : nullptr;
}

// A person's tap on the first offer for sale.
void TapFirstOffer(MainRoadApp& road)
{
    // Used without a null check: the caller has to have seen SpecialOffersShown() hold first.
    const SpecialOfferShop* shop = SpecialOffersShown();
    const std::vector<SpecialOffer>& offers = shop->GetOffers();
    for (size_t i = 0; i < offers.size(); ++i) {
        // Empty slots stay in the list, so the index given to GetOfferRect is the slot's own, not
        // a count of the offers for sale. With slot 0 empty and slot 1 filled, rectangle 1 is
        // tapped.
        if (offers[i].contentsId != SpecialOffer::kEmptySlot) {
            road.TapCentre(shop->GetOfferRect(i));
            return;
        }
    }
    FAIL() << "the special offers show nothing for sale";
}

// The stages of one mode of a world.
constexpr int kStagesPerMode = 20;

// The marker of the stage to play next on the world map's current view.
const WorldMapMarker* NextStageMarker()
{
    // Needs stage selection to be the current scene with a map view in place, which WorldMapShown
    // has checked by the time the stage information is opened.
    const WorldMapView* view = LobbyScreens::StageSelection()->GetStageMapPanel()->GetCurrentView();
    for (int stage = 0; stage < kStagesPerMode; ++stage) {
        const WorldMapMarker* marker = view->FindMarker(stage);
        // A stage may have no marker on this view; it is passed over, and null comes back only
        // when none of the 20 is the current one.
        if (marker && marker->current)
            return marker;
    }
    return nullptr;
}

// A person's tap on the mark drawn beside the stage to play next: at the marker's place on the
// map, whose corner is the world's background as drawn.
void TapNextStageMark(MainRoadApp& road)
{
    const WorldMapMarker* marker = NextStageMarker();
    ASSERT_NE(nullptr, marker) << "no stage to play next";
    ASSERT_NE(-1, marker->badge) << "the stage to play next shows no mark";
    const int world = LobbyScreens::StageSelection()->GetStageMapPanel()->GetWorld();
    // The background's place is known only from what is drawn, so one more frame is run and its
    // symbols searched. With the background's corner at (-200, 10) and the marker at (350, 180),
    // the tap lands at (150, 190).
    const VtRect map = Shown(DrawnSymbols::OfNextFrame(road), "worldmap_" + std::to_string(world) + ".vt", 0);
    road.Tap(map.x + marker->object->x, map.y + marker->object->y);
}

bool StageInformationShown()
{
    // The mode and the panel are checked together because the closing rectangle reads the panel's
    // back button straight away.
    return LobbyScreens::StageSelection() && LobbyScreens::StageSelection()->GetMode() == SceneStageSelect::StageInfo &&
           LobbyScreens::StageSelection()->GetStageInformation();
}

// A person's tap on the first entry of the item shop's shown kind.
void TapFirstShopEntry(MainRoadApp& road)
{
    EquipmentShop* page = ItemShopPage();
    // The card's rectangle is relative to the scrolled grid, so the view's corner, the margin and
    // the scroll position are added to reach the screen. With the view at x 40, a margin of 10 and
    // a first card 100 wide at x 0, the tap is at x 100. The scroll position is added here,
    // whereas the pet list's offset is subtracted in OpenPetCombining; the two must not be
    // swapped.
    const VtRect card = page->GetSubTab(page->GetSelectedSubTab())->GetCard(0)->GetRect();
    const VtRect view = page->GetGridView();
    road.Tap(view.x + page->GetGridMargin() + card.x + card.width / 2,
             view.y + page->GetScrollPosition().y + card.y + card.height / 2);
}

// Null unless the equipment layer is showing. The bag helpers that follow use the page without a
// check, so they belong after that layer has opened.
EquipmentItemPage* BagPage()
{
    auto* equipment = LobbyLayer<SceneLobbyEquipment>();
    return equipment ? equipment->GetPage() : nullptr;
}

VtRect BagCard(int32_t seq)
{
    return BagCardOnScreen(*BagPage(), seq);
}

bool BagCardWhollyInView(int32_t seq)
{
    const VtRect card = BagCard(seq);
    const VtRect view = BagPage()->GetListView();
    // Only the vertical extent is compared, as the list is dragged up and down. In a view from y
    // 100 to 500, a card at y 420 that is 100 high ends at 520 and does not count. The width test
    // rules out an empty rectangle.
    return card.width > 0 && card.y >= view.y && card.y + card.height <= view.y + view.height;
}

// A person's drags up the bag's list until its last card, the bag's expansion, shows whole,
// then a tap on it.
void TapBagExpansionCard(MainRoadApp& road)
{
    constexpr int kMostDrags = 8;
    constexpr int kDragSteps = 6;
    const VtRect view = BagPage()->GetListView();
    const double x = view.x + view.width / 2;
    // The card is measured again before each drag, so a bag short enough to show it at once is not
    // dragged at all, and the limit of 8 ends the loop if the card never comes into view.
    for (int drag = 0; drag < kMostDrags && !BagCardWhollyInView(Item::kExpansionSeq); ++drag) {
        // The finger goes from 80% to 20% of the view's height, so in a view 400 high it travels
        // 240 upwards in 6 steps. Staying inside the view keeps the press and the release on the
        // list.
        road.Drag(x, view.y + view.height * 0.8, x, view.y + view.height * 0.2, kDragSteps);
        road.Refreshes(LobbyRoad::kOpeningRefreshes);
    }
    ASSERT_TRUE(BagCardWhollyInView(Item::kExpansionSeq)) << "the bag's expansion card never showed whole";
    // The rectangle is read after the last drag, because each drag moves the card.
    road.TapCentre(BagCard(Item::kExpansionSeq));
}

// The seq of the first item of the bag's shown list; -1 for none.
int32_t FirstBagItemSeq()
{
    const EquipmentTabButton* list = BagPage()->GetSubTab(BagPage()->GetSelectedSubTab());
    // A card can be without an item, so the first card is not always the answer; the seq is taken
    // from the first one that has an item.
    for (int i = 0; i < list->GetCardCount(); ++i)
        if (list->GetCard(i)->GetItem())
            return list->GetCard(i)->GetSeq();
    return -1;
}

// A person's tap on the first item of the bag.
void TapFirstBagItem(MainRoadApp& road)
{
    const int32_t seq = FirstBagItemSeq();
    ASSERT_NE(-1, seq) << "the bag holds no item";
    // The list is not scrolled here, so the item's card has to be in view already.
    road.TapCentre(BagCard(seq));
}

bool BagItemCardShown()
{
    // Two things must agree: a popup of the type is open, and the bag page holds a handle for its
    // item popup. Several shown conditions in the table pair a popup with its page in this way.
    return MainRoadApp::NewestPopup(kPopupItemCard) != -1 && BagPage()->GetItemPopup() != -1;
}

// A person's tap on a button of the newest popup of the type, once it takes touches.
void TapPopupButton(MainRoadApp& road, int type, int id)
{
    // This wait is only for the popup to exist. The handle is then looked up again for the tap,
    // whose result is asserted separately, so the failure message tells a popup that did not open
    // from a button that could not be tapped.
    ASSERT_TRUE(road.RunUntil([type] { return MainRoadApp::NewestPopup(type) != -1; }, kScreenFrames))
        << "popup type " << type << " did not open";
    ASSERT_TRUE(road.TapPopupButton(MainRoadApp::NewestPopup(type), id)) << "popup type " << type;
}

// The auto-equip's wait indicator shows while it weighs the bag.
bool AutoEquipRunning()
{
    return MainRoadApp::NewestPopup(kPopupIndicator) != -1;
}

// The type of the newest open popup among the types; -1 for none.
int NewestOf(std::initializer_list<int> types)
{
    int newest = -1;
    int handle = -1;
    for (int type : types) {
        // Handles are compared as ages, the higher one being the newer popup: with handles 12 and
        // 15 the type holding 15 is returned. A type with no open popup gives -1, which is not
        // above the starting -1 and so is never chosen.
        if (MainRoadApp::NewestPopup(type) > handle) {
            handle = MainRoadApp::NewestPopup(type);
            newest = type;
        }
    }
    return newest;
}

// The world map with its back button slid in.
bool WorldMapShown()
{
    SceneStageSelect* scene = LobbyScreens::StageSelection();
    StageMapPanel* map = scene ? scene->GetStageMapPanel() : nullptr;
    // The slide must be over because the entry's closing rectangle is the back button's, which
    // would still be moving before that.
    return map && scene->GetMode() == SceneStageSelect::WorldMap && map->GetCurrentView() && map->IsSlidIn() &&
           PopupManager::GetInstance()->GetCount() == 0;
}

// The close button of the window and item popups; the OK of a result; the item cards' buy
// (in blue) and upgrade.
constexpr int kPopupClose = 104;
constexpr int kPopupOk = 11;
constexpr int kBuyInBlue = 117;
constexpr int kUpgrade = 29;

// The shop's categories past the item shop.
constexpr int kSpecialOffers = 1;
constexpr int kLottery = 2;
constexpr int kBlueShop = 3;
constexpr int kLeafShop = 4;
constexpr int kSoulShop = 5;

// The shop's category grid, with no category page open over it, its opening run (its back
// button answers only then).
bool ShopGridShown()
{
    SceneLobbyLayerShop* shop = ShopScreen();
    // An intro that has not begun is inactive as well, so its X must also be above 0. The three
    // page checks matter because the shop layer stays the lobby's layer while a category page is
    // open over the grid.
    return shop && shop->GetState() == SceneLobbyLayerShop::kIdle && shop->GetIntro().GetX() > 0.0f &&
           !shop->GetIntro().IsActive() && !shop->GetItemShop() && !shop->GetSpecialOffers() && !shop->GetLottery() &&
           PopupManager::GetInstance()->GetCount() == 0;
}

// The close square sits at the screen's origin, so its rectangle is made from its size alone and
// no button has to be looked up. The special offers and the three currency shops are closed with
// it.
VtRect CornerClose()
{
    return VtRect::Make(0, 0, CornerCloseSquare::kSize, CornerCloseSquare::kSize);
}

// The shop layer has to be showing, which ShopGridShown ensures when the walk opens a category
// from the grid.
void TapCategory(MainRoadApp& road, int category)
{
    road.TapCentre(ShopScreen()->GetCategoryButton(category)->GetRect());
}

// Where on the game service's entry a tap opens its own panel: the right end, which the notice entry leaves free.
constexpr double kGameServiceOwnPart = 0.9;

// The game service's rankings view over the game; null while none shows.
std::shared_ptr<port::GameCenterScreen> RankingsView()
{
    const std::shared_ptr<port::ui::ViewController> root = port::ui::Window::RootViewController();
    // Some other controller presented over the game gives null too, so the rankings entry does not
    // take it for its own view.
    return root ? std::dynamic_pointer_cast<port::GameCenterScreen>(root->PresentedViewController()) : nullptr;
}

// A tap on the rankings view's Done, at the right end of its bar.
void TapRankingsDone(MainRoadApp& road)
{
    constexpr double kDoneFromTheRight = 40;
    constexpr double kBarMiddle = 22;
    // The bar is placed by fixed distances from the view's right and top edges: on a view 1136
    // wide at the origin the tap falls at (1096, 22). It goes through TapOverlay because the view
    // lies over the game.
    const port::ui::Rect screen = RankingsView()->RootView()->Frame();
    road.TapOverlay(screen.x + screen.width - kDoneFromTheRight, screen.y + kBarMiddle);
}

// `across` is the share of the entry's width at which to tap: an entry at x 100 that is 200 wide
// is tapped at x 200 by default and at x 280 with 0.9. The height is always the middle.
void TapEntry(MainRoadApp& road, int entry, double across = 0.5)
{
    const LobbyMenuEntry& e = LobbyRoad::HomeScreen()->GetEntry(entry);
    road.Tap(e.x + e.width * across, e.y + e.height / 2);
}

// The game service's panel, then its rankings button; Done closes the view and the panel with it.
void OpenRankingsView(MainRoadApp& road)
{
    TapEntry(road, Home::kGameCenter, kGameServiceOwnPart);
    // The rankings button is itself an entry of the home screen that becomes visible with the
    // panel, so the second tap has to wait for it.
    ASSERT_TRUE(road.RunUntil(
        [] { return LobbyRoad::HomeScreen() && LobbyRoad::HomeScreen()->GetEntry(Home::kGameCenterView).visible; },
        LobbyRoad::kSceneFrames))
        << "the game service's panel";
    TapEntry(road, Home::kGameCenterView);
}

// The button's place is read at the moment of the tap, so a button that moves with its screen
// should have come to rest first.
void TapButton(MainRoadApp& road, const ButtonObject* button)
{
    road.TapCentre(LobbyScreens::RectOf(button));
}

// A page of the help site loaded in the web page popup the options open.
bool HelpPageShown()
{
    // An open popup is not enough, and the notice board uses the same popup type. Some web view
    // must therefore have finished loading and hold a page whose address contains the help site's
    // root.
    if (MainRoadApp::NewestPopup(kPopupWebView) == -1)
        return false;
    const std::vector<port::ui::WebView*> views = port::ui::WebView::All();
    return std::any_of(views.begin(), views.end(), [](const port::ui::WebView* view) {
        const port::ui::WebPage* page = view->Navigation().Page();
        return !view->IsLoading() && page && page->url.find(localworld::HelpSite::kRoot) != std::string::npos;
    });
}

// A short text banner, which takes no touch and goes by itself.
bool BannerShown()
{
    return MainRoadApp::NewestPopup(kPopupAutoText) != -1;
}

// A person's tap on the rank, name and score of the player's own row of the friend ranking,
// which asks for the best-score detail.
void TapOwnRanking(MainRoadApp& road)
{
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    for (const SocialRow* row : SocialPanel()->GetRows()) {
        // The player's row is known by its user pointer, which is the very object SocialManager
        // returns, not by name, since a friend could bear the same one. Hidden rows stay in the
        // list and are passed over.
        if (row->visible && row->user == me) {
            road.TapCentre(PopupSocial::GetRankArea(*row));
            return;
        }
    }
    FAIL() << "the friend ranking shows no row of the player's own";
}

// A person's tap on the collection's first pet, then on the button that shows how it is
// combined.
void OpenPetCombining(MainRoadApp& road)
{
    // The layer is used unchecked and its first entry is read at once, so the collection's reply
    // must have come in; the pet collection entry waits for exactly that.
    auto* pets = LobbyLayer<SceneLobbyLayerPetCollection>();
    ASSERT_FALSE(pets->GetEntries().empty()) << "the collection shows no pet";
    const VtRect cell = pets->GetEntries().front()->button->GetRect();
    const VtRect view = pets->GetListScroll()->GetViewRect();
    // The cell is placed inside the scrolled list, which moves only vertically here. With the view
    // at y 100, an offset of 30 and a cell at y 60 that is 40 high, the tap is at y 150.
    road.Tap(view.x + cell.x + cell.width / 2,
             view.y - pets->GetListScroll()->GetOffset().y + cell.y + cell.height / 2);
    ASSERT_TRUE(road.RunUntil([pets] { return pets->GetSelected() != nullptr; }, kScreenFrames)) << "no pet selected";
    // The button shown for the selected pet is given time to finish its opening movement before
    // its rectangle is read.
    road.Refreshes(LobbyRoad::kOpeningRefreshes);
    TapButton(road, pets->GetActionButton());
}

bool UpgradeResultShown()
{
    const auto* result = LobbyScreens::NewestPopupOf<PopupItemUpgradeResult>(kPopupItemUpgradeResult);
    // The popup exists before its presentation is over; the result counts as shown only when its
    // flashing and the bag page's roulette have both ended.
    return result && !result->IsFlashing() && !BagPage()->IsRouletteShowing();
}

// The upgrade result's OK offers the next upgrade of the item; that question's close leaves it.
void LeaveTheUpgradeResult(MainRoadApp& road)
{
    road.TapCentre(PopupButton(kPopupItemUpgradeResult, kPopupOk));
    // The question is waited for twice over: the page must hold its handle, and no popup may still
    // be in its opening bounce, which would swallow the tap on close.
    ASSERT_TRUE(road.RunUntil([] { return BagPage()->GetUpgradePopup() != -1 && LobbyScreens::NoPopupOpening(); },
                              kScreenFrames))
        << "the next upgrade was not offered";
    road.Refreshes(LobbyRoad::kOpeningRefreshes);
    road.TapCentre(PopupButton(kPopupItemUpgrade, kPopupClose));
}

} // namespace

// Null for any other scene and for a shop in a state other than kShown, so CurrencyShopIdle and
// TapFirstProduct never see one that is still opening or closing.
CurrencyShop* LobbyScreens::CurrencyShopShown()
{
    auto* scene = dynamic_cast<SceneLeafBlueShop*>(RXProjectSceneMain::GetInstance()->GetGameScene());
    CurrencyShop* shop = scene ? scene->GetShop() : nullptr;
    return shop && shop->GetState() == CurrencyShop::kShown ? shop : nullptr;
}

// No lobby screen fading in or out (the lobby takes no touch then).
bool LobbyScreens::LobbyStill()
{
    // A scene other than the lobby counts as still, so a walk can ask this on the world map or in
    // a currency shop as well.
    return !LobbyRoad::Lobby() || LobbyRoad::Lobby()->GetFadeAmount() == 0.0f;
}

// The home screen with nothing over it.
bool LobbyScreens::HomeShown()
{
    // The game service's panel and the social panel are parts of the home screen and do not add to
    // the popup count, so each is tested on its own. A closed social panel with a request pending
    // also holds this back.
    return LobbyRoad::HomeScreen() && PopupManager::GetInstance()->GetCount() == 0 &&
           SocialPanelIn(PopupSocial::kClosed) && !LobbyRoad::HomeScreen()->GetEntry(Home::kGameCenterView).visible;
}

// No popup in its opening bounce, which takes every touch.
bool LobbyScreens::NoPopupOpening()
{
    // The listing gives only handles, so the live popup is looked up for its opening state; a
    // listed handle that is no longer found is ignored.
    for (const PopupListing& listing : PopupInspector::List()) {
        const PopupBase* popup = PopupManager::GetInstance()->FindPopup(listing.handle);
        if (popup && popup->IsOpening())
            return false;
    }
    return true;
}

// A null button gives an empty rectangle, so the closing functions can hand over a getter's result
// directly. The object the getter is called on still has to exist.
VtRect LobbyScreens::RectOf(const ButtonObject* button)
{
    return button ? button->HitRect() : VtRect();
}

SceneStageSelect* LobbyScreens::StageSelection()
{
    return dynamic_cast<SceneStageSelect*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

bool LobbyScreens::DeckShown()
{
    // The panel is tested along with the mode because the deck entry's closing rectangle uses it
    // without a check.
    return StageSelection() && StageSelection()->GetMode() == SceneStageSelect::Deck &&
           StageSelection()->GetDeckPanel();
}

// Both a missing menu and an id the menu does not have give an empty rectangle instead of a crash.
VtRect LobbyScreens::MenuButton(MainMenu* menu, int id)
{
    const ButtonObject* button = menu ? menu->GetButton(id) : nullptr;
    return button ? button->GetRect() : VtRect();
}

// The screens a new guest reaches from the home screen, each after the screen it opens from.
std::vector<WalkedScreen> LobbyScreens::All()
{
    // The order matters to a walk that goes from top to bottom, and the parent names must match
    // another entry's name, or "home", letter for letter. The lambdas capture nothing and find
    // their screen when called. Banners give an empty rectangle because they go by themselves; the
    // upgrade result and the rankings view end with a function of their own for leaving, as one
    // tap on a rectangle does not do it there.
    return {
        {"world map", "home", [](MainRoadApp& road) { TapEntry(road, Home::kAdventure); }, WorldMapShown,
         [] { return LobbyScreens::StageSelection()->GetStageMapPanel()->GetBackRect(); }},
        {"stage information", "world map", TapNextStageMark, StageInformationShown,
         [] { return LobbyScreens::RectOf(LobbyScreens::StageSelection()->GetStageInformation()->GetBackButton()); }},
        {"deck", "stage information",
         [](MainRoadApp& road) {
             // The deck is reached through a button in the stage information's menu, so that panel
             // must still be open.
             road.TapCentre(LobbyScreens::MenuButton(LobbyScreens::StageSelection()->GetStageInformation()->GetMenu(),
                                                     MainMenu::kStageInfoButton));
         },
         LobbyScreens::DeckShown,
         [] { return LobbyScreens::RectOf(LobbyScreens::StageSelection()->GetDeckPanel()->GetCloseButton()); }},
        {"notice board", "home", [](MainRoadApp& road) { TapEntry(road, Home::kNotice); },
         [] {
             auto* page = LobbyScreens::NewestPopupOf<PopupWebView>(kPopupWebView);
             // The web view's existence is enough here; unlike HelpPageShown, this does not wait
             // for the page to load.
             return page && page->GetWebView();
         },
         [] {
             return LobbyScreens::RectOf(LobbyScreens::NewestPopupOf<PopupWebView>(kPopupWebView)->GetCloseButton());
         }},
        {"daily missions", "home", [](MainRoadApp& road) { TapEntry(road, Home::kDailyMissions); },
         [] {
             // The popup can be open before the missions are ready, so their process has to be
             // initialized too.
             return MainRoadApp::NewestPopup(kPopupDailyMission) != -1 &&
                    OnedayMissionProcess::GetInstance()->IsInitialized();
         },
         [] {
             return LobbyScreens::RectOf(
                 LobbyScreens::NewestPopupOf<PopupDailyMission>(kPopupDailyMission)->GetCloseButton());
         }},
        {"friend ranking", "home", [](MainRoadApp& road) { TapEntry(road, Home::kFriends); },
         [] { return SocialPanelIn(PopupSocial::kFriends) && !SocialPanel()->GetRows().empty(); },
         [] { return LobbyScreens::RectOf(SocialPanel()->GetCloseButton()); }},
        {"own best score, none yet", "friend ranking", TapOwnRanking, BannerShown, [] { return VtRect(); }, true},
        {"posts", "home", [](MainRoadApp& road) { TapEntry(road, Home::kPosts); },
         [] { return SocialPanelIn(PopupSocial::kPosts) && SocialPanel()->IsPostListLoaded(); },
         [] { return LobbyScreens::RectOf(SocialPanel()->GetCloseButton()); }},
        {"sign-up", "home", [](MainRoadApp& road) { TapEntry(road, Home::kSocialTab2); },
         [] { return MainRoadApp::NewestPopup(kPopupAccountNew) != -1; },
         [] {
             // The sign-up is left by its second choice rather than by a close button.
             return LobbyScreens::NewestPopupOf<PopupAccountNew>(kPopupAccountNew)
                 ->GetChoiceRect(PopupAccountNew::kSecondChoice);
         }},
        {"options", "home", [](MainRoadApp& road) { TapEntry(road, Home::kOptions); },
         [] { return LobbyLayer<SceneLobbyLayerOption>() != nullptr; },
         [] { return LobbyScreens::RectOf(LobbyLayer<SceneLobbyLayerOption>()->GetBack()); }},
        {"help pages", "options",
         [](MainRoadApp& road) { TapButton(road, LobbyLayer<SceneLobbyLayerOption>()->GetHelpButton()); },
         [] { return LobbyLayer<SceneLobbyLayerOption>()->IsHelpOpen(); },
         [] { return LobbyScreens::RectOf(LobbyLayer<SceneLobbyLayerOption>()->GetHelpCloseButton()); }},
        {"help page", "help pages",
         [](MainRoadApp& road) { TapButton(road, LobbyLayer<SceneLobbyLayerOption>()->GetHelpPageButton(0)); },
         HelpPageShown,
         [] {
             return LobbyScreens::RectOf(LobbyScreens::NewestPopupOf<PopupWebView>(kPopupWebView)->GetCloseButton());
         }},
        {"language", "options",
         [](MainRoadApp& road) { TapButton(road, LobbyLayer<SceneLobbyLayerOption>()->GetLanguageButton()); },
         [] { return MainRoadApp::NewestPopup(kPopupLanguage) != -1; },
         [] { return PopupButton(kPopupLanguage, kPopupClose); }},
        {"log-in question", "options",
         [](MainRoadApp& road) { TapButton(road, LobbyLayer<SceneLobbyLayerOption>()->GetLoginButton()); },
         [] { return MainRoadApp::NewestPopup(kPopupMessageBox) != -1; },
         [] { return PopupButton(kPopupMessageBox, kPopupClose); }},
        {"credits", "options",
         [](MainRoadApp& road) { TapButton(road, LobbyLayer<SceneLobbyLayerOption>()->GetCreditsButton()); },
         [] {
             auto* credits = LobbyLayer<SceneLobbyLayerCredit>();
             // Both parts are needed: a fade that has not begun is inactive as well, and only one
             // resting at 1 has brought the credits fully in.
             return credits && credits->GetFade().current.x == 1.0f && !credits->GetFade().IsActive();
         },
         [] { return LobbyScreens::RectOf(LobbyLayer<SceneLobbyLayerCredit>()->GetBack()); }},
        {"achievements", "home", [](MainRoadApp& road) { TapEntry(road, Home::kAchievements); },
         [] { return LobbyLayer<SceneLobbyLayerAchievement>() != nullptr; },
         [] { return LobbyScreens::RectOf(LobbyLayer<SceneLobbyLayerAchievement>()->GetBack()); }},
        {"shop", "home", [](MainRoadApp& road) { TapEntry(road, Home::kShop); }, ShopGridShown,
         [] { return LobbyScreens::RectOf(ShopScreen()->GetBackButton()); }},
        {"item shop", "shop", [](MainRoadApp& road) { TapCategory(road, SceneLobbyLayerShop::kItemShop); },
         [] {
             // The first test also covers the item shop pointer used in the last one, since
             // ItemShopPage gives null without an item shop; the order of the conditions must
             // stay.
             return ItemShopPage() && ItemShopPage()->IsReady() && !ShopScreen()->GetItemShop()->GetFade().IsActive();
         },
         [] { return LobbyScreens::RectOf(ShopScreen()->GetItemShop()->GetBackButton()); }},
        {"item card", "item shop", TapFirstShopEntry,
         [] { return MainRoadApp::NewestPopup(kPopupItemBuy) != -1 && ItemShopPage()->GetPurchasePopup() != -1; },
         [] { return PopupButton(kPopupItemBuy, kPopupClose); }},
        {"bought item", "item shop",
         [](MainRoadApp& road) {
             // The parent is the item shop, not the item card, so the card is opened again here
             // before its buy button is tapped. The purchase then shows a roulette, and the entry
             // counts as shown once that has ended and the option popup is up.
             TapFirstShopEntry(road);
             TapPopupButton(road, kPopupItemBuy, kBuyInBlue);
         },
         [] { return ItemShopPage()->GetOptionPopup() != -1 && !ItemShopPage()->IsRouletteShowing(); },
         [] { return PopupButton(kPopupItemOptionReload, kPopupOk); }},
        {"special offers", "shop", [](MainRoadApp& road) { TapCategory(road, kSpecialOffers); },
         [] { return SpecialOffersShown() && PopupManager::GetInstance()->GetCount() == 0; }, CornerClose},
        {"offer card", "special offers", TapFirstOffer,
         [] { return SpecialOffersShown() && SpecialOffersShown()->GetPurchasePopup() != -1; },
         [] { return PopupButton(kPopupPetShopBuy, kPopupClose); }},
        {"lottery, still locked", "shop", [](MainRoadApp& road) { TapCategory(road, kLottery); }, BannerShown,
         [] { return VtRect(); }, true},
        {"blue shop", "shop", [](MainRoadApp& road) { TapCategory(road, kBlueShop); }, CurrencyShopIdle, CornerClose},
        {"purchase question", "blue shop", TapFirstProduct,
         [] { return MainRoadApp::NewestPopup(kPopupMessageBox) != -1; },
         [] { return PopupButton(kPopupMessageBox, kPopupClose); }},
        {"leaf shop", "shop", [](MainRoadApp& road) { TapCategory(road, kLeafShop); }, CurrencyShopIdle, CornerClose},
        {"leaf purchase question", "leaf shop", TapFirstProduct,
         [] { return MainRoadApp::NewestPopup(kPopupMessageBox) != -1; },
         [] { return PopupButton(kPopupMessageBox, kPopupClose); }},
        {"soul shop", "shop", [](MainRoadApp& road) { TapCategory(road, kSoulShop); }, CurrencyShopIdle, CornerClose},
        {"equipment", "home", [](MainRoadApp& road) { TapEntry(road, Home::kEquipment); },
         [] { return LobbyLayer<SceneLobbyEquipment>() != nullptr; },
         [] { return LobbyScreens::RectOf(LobbyLayer<SceneLobbyEquipment>()->GetBackButton()); }},
        {"bag item card", "equipment", TapFirstBagItem, BagItemCardShown,
         [] { return PopupButton(kPopupItemCard, kPopupClose); }},
        {"item upgrade", "equipment",
         [](MainRoadApp& road) {
             TapFirstBagItem(road);
             // This starts from the equipment screen and passes through the item's card, so the
             // card must not be left open by an earlier entry.
             TapPopupButton(road, kPopupItemCard, kUpgrade);
         },
         [] { return MainRoadApp::NewestPopup(kPopupItemUpgrade) != -1 && BagPage()->GetUpgradePopup() != -1; },
         [] { return PopupButton(kPopupItemUpgrade, kPopupClose); }},
        {"auto equip", "equipment", [](MainRoadApp& road) { TapButton(road, BagPage()->GetAutoEquipButton()); },
         [] { return BagPage()->GetAutoEquipPopup() != -1 && !AutoEquipRunning(); },
         [] {
             // The auto-equip can answer with its result or with a message box; the newer of the
             // two is the one to close, and both are closed with the same OK id.
             return PopupButton(NewestOf({kPopupAutoEquipResult, kPopupMessageBox}), kPopupOk);
         }},
        {"auto sell", "equipment", [](MainRoadApp& road) { TapButton(road, BagPage()->GetAutoSellButton()); },
         [] { return BagPage()->GetSalePopup() != -1; },
         [] {
             // The sale can likewise open its own popup or a message box; here the close button is
             // tapped, which leaves the sale without confirming it.
             return PopupButton(NewestOf({kPopupAutoSell, kPopupMessageBox}), kPopupClose);
         }},
        {"bag expansion", "equipment", TapBagExpansionCard,
         [] { return MainRoadApp::NewestPopup(kPopupSlotBuy) != -1 && BagPage()->GetSlotBuyPopup() != -1; },
         [] { return PopupButton(kPopupSlotBuy, kPopupClose); }},
        {"upgraded item", "equipment",
         [](MainRoadApp& road) {
             TapFirstBagItem(road);
             TapPopupButton(road, kPopupItemCard, kUpgrade);
             // The same button id serves twice: on the item's card it opens the upgrade question,
             // and on the question it starts the upgrade.
             TapPopupButton(road, kPopupItemUpgrade, kUpgrade);
         },
         UpgradeResultShown, [] { return PopupButton(kPopupItemUpgradeResult, kPopupOk); }, false, nullptr,
         LeaveTheUpgradeResult},
        {"pet collection", "home", [](MainRoadApp& road) { TapEntry(road, Home::kPetCollection); },
         [] {
             auto* pets = LobbyLayer<SceneLobbyLayerPetCollection>();
             // The layer appears before its data does; OpenPetCombining reads the entries at once,
             // so the reply is waited for here.
             return pets && pets->IsReplyReceived();
         },
         [] { return LobbyScreens::RectOf(LobbyLayer<SceneLobbyLayerPetCollection>()->GetBackButton()); }},
        {"pet combining", "pet collection", OpenPetCombining,
         [] { return LobbyLayer<SceneLobbyLayerPetCollection>()->IsCombineView(); },
         [] { return LobbyScreens::RectOf(LobbyLayer<SceneLobbyLayerPetCollection>()->GetBackButton()); }},
        {"game service", "home", [](MainRoadApp& road) { TapEntry(road, Home::kGameCenter, kGameServiceOwnPart); },
         [] { return LobbyRoad::HomeScreen() && LobbyRoad::HomeScreen()->GetEntry(Home::kGameCenterView).visible; },
         [] { return VtRect(); }},
        {"rankings view", "home", OpenRankingsView, [] { return RankingsView() != nullptr; }, [] { return VtRect(); },
         false, nullptr, TapRankingsDone},
    };
}

const WalkedScreen& LobbyScreens::Named(const std::vector<WalkedScreen>& screens, const std::string& name)
{
    // The name has to be one of the list's, as the search result is dereferenced directly. The
    // reference points into `screens` and is good only as long as that vector is alive and
    // unchanged.
    return *std::find_if(screens.begin(), screens.end(), [&name](const WalkedScreen& s) { return s.name == name; });
}

WalkedScreen LobbyScreens::Home()
{
    // The root of the walk: it has no parent, opening it does nothing, and its empty closing
    // rectangle means there is nothing to leave.
    return {"home", "", [](MainRoadApp&) {}, HomeShown, [] { return VtRect(); }};
}

std::set<std::string> LobbyScreens::PlayerNames()
{
    // Being a set, it keeps a nickname once even when two players share it. The player's own name
    // is left out while there is no user yet, and empty friend slots are skipped.
    std::set<std::string> names;
    const SocialManager* social = SocialManager::GetInstance();
    if (const SocialUser* me = social->GetMyUser())
        names.insert(me->m_szNickname);
    for (int i = 0; i < social->GetFriendCount(); ++i)
        if (const SocialUser* user = social->GetFriend(i))
            names.insert(user->m_szNickname);
    return names;
}

std::string LobbyScreens::OpenPopupTypes()
{
    std::string types;
    // Each type is preceded by a space, so open popups of types 3 and 17 give " 3 17" and no open
    // popup gives an empty string.
    for (const PopupListing& popup : PopupInspector::List())
        types += " " + std::to_string(popup.type);
    return types;
}

} // namespace testsupport
