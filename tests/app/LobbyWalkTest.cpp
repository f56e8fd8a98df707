// The whole lobby, walked as a new guest at the window's size and scale: every screen and
// popup the lobby offers a new guest opens by a person's taps, is read back from the frame it
// draws, pictured, and left by its own control back to the screen it was opened from. On each
// frame no text shows a missing table text, no sheet symbol shows a sheet's name and number,
// and the control that leaves it and every button of its popups show a label.

#include "engine/graphics/StringManager.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/maps/MapObject.h"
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
#include "game/items/shop/EquipmentShop.h"
#include "game/items/shop/SceneLobbyEquipmentShop.h"
#include "game/lobby/LobbyMenuEntry.h"
#include "game/lobby/SceneLeafBlueShop.h"
#include "game/lobby/SceneLobby.h"
#include "game/lobby/SceneLobbyLayerInfiniteMode.h"
#include "game/lobby/SceneLobbyLayerShop.h"
#include "game/lobby/pets/SceneLobbyLayerPetCollection.h"
#include "game/lobby/screens/SceneLobbyLayerAchievement.h"
#include "game/lobby/screens/SceneLobbyLayerCredit.h"
#include "game/lobby/screens/SceneLobbyLayerOption.h"
#include "game/popups/account/PopupAccountNew.h"
#include "game/popups/missions/PopupDailyMission.h"
#include "game/popups/web/PopupWebView.h"
#include "game/social/hub/PopupSocial.h"
#include "game/stageselect/SceneStageSelect.h"
#include "game/stageselect/StageInformation.h"
#include "game/stageselect/StageMapPanel.h"
#include "game/stageselect/WorldMapMarker.h"
#include "game/stageselect/WorldMapView.h"
#include "game/store/CurrencyProduct.h"
#include "game/store/CurrencyShop.h"
#include "game/store/SpecialOffer.h"
#include "game/store/SpecialOfferShop.h"
#include "port/core/Paths.h"
#include "tests/support/app/BagCards.h"
#include "tests/support/app/LobbyRoad.h"
#include "tests/support/app/MainRoadApp.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/render/DrawnSymbols.h"
#include "tests/support/render/GlDrawTap.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::DrawnSymbol;
using testsupport::LobbyRoad;
using testsupport::MainRoadApp;
using Home = SceneLobbyLayerInfiniteMode;

constexpr int kScreenFrames = LobbyRoad::kSceneFrames;
// Refreshes for a screen's or popup's opening movement to end before it is read or tapped.
constexpr int kOpeningRefreshes = 16;

template <typename Layer> Layer* LobbyLayer()
{
    SceneLobby* lobby = LobbyRoad::Lobby();
    return lobby ? dynamic_cast<Layer*>(lobby->GetLayer()) : nullptr;
}

PopupSocial* SocialPanel()
{
    return LobbyRoad::HomeScreen() ? LobbyRoad::HomeScreen()->GetSocialPanel() : nullptr;
}

bool SocialPanelIn(int mode)
{
    return SocialPanel() && SocialPanel()->GetMode() == mode && SocialPanel()->GetPendingRequestCount() == 0;
}

// No lobby screen fading in or out (the lobby takes no touch then).
bool LobbyStill()
{
    return !LobbyRoad::Lobby() || LobbyRoad::Lobby()->GetFadeAmount() == 0.0f;
}

// The home screen with nothing over it.
bool HomeShown()
{
    return LobbyRoad::HomeScreen() && PopupManager::GetInstance()->GetCount() == 0 &&
           SocialPanelIn(PopupSocial::kClosed) && !LobbyRoad::HomeScreen()->GetEntry(Home::kGameCenterView).visible;
}

// No popup in its opening bounce, which takes every touch.
bool NoPopupOpening()
{
    for (const testsupport::PopupListing& listing : testsupport::PopupInspector::List()) {
        const PopupBase* popup = PopupManager::GetInstance()->FindPopup(listing.handle);
        if (popup && popup->IsOpening())
            return false;
    }
    return true;
}

template <typename Popup> Popup* NewestPopupOf(int type)
{
    return PopupManager::GetInstance()->FindPopupAs<Popup>(MainRoadApp::NewestPopup(type), type);
}

VtRect RectOf(const ButtonObject* button)
{
    return button ? button->HitRect() : VtRect();
}

VtRect PopupButton(int type, int id)
{
    const std::optional<testsupport::PopupListing> popup =
        testsupport::PopupInspector::Find(MainRoadApp::NewestPopup(type));
    return popup ? popup->ButtonRect(id) : VtRect();
}

SceneLobbyLayerShop* ShopScreen()
{
    return LobbyLayer<SceneLobbyLayerShop>();
}

EquipmentShop* ItemShopPage()
{
    SceneLobbyLayerShop* shop = ShopScreen();
    return shop && shop->GetItemShop() ? shop->GetItemShop()->GetPage() : nullptr;
}

CurrencyShop* CurrencyShopShown()
{
    auto* scene = dynamic_cast<SceneLeafBlueShop*>(RXProjectSceneMain::GetInstance()->GetGameScene());
    CurrencyShop* shop = scene ? scene->GetShop() : nullptr;
    return shop && shop->GetState() == CurrencyShop::kShown ? shop : nullptr;
}

// The leaf, blue or soul shop with nothing over it.
bool CurrencyShopIdle()
{
    return CurrencyShopShown() && PopupManager::GetInstance()->GetCount() == 0;
}

// A person's tap on the middle of the shop's first product.
void TapFirstProduct(MainRoadApp& road)
{
    const std::vector<CurrencyProduct*>& products = CurrencyShopShown()->GetVisibleList();
    ASSERT_FALSE(products.empty()) << "the shop shows no product";
    const double* row = products.front()->rowRect;
    road.Tap(row[0] + row[2] / 2, row[1] + row[3] / 2);
}

SpecialOfferShop* SpecialOffersShown()
{
    SpecialOfferShop* offers = ShopScreen() ? ShopScreen()->GetSpecialOffers() : nullptr;
    return offers && offers->GetState() == SpecialOfferShop::kShown ? offers : nullptr;
}

// A person's tap on the first offer for sale.
void TapFirstOffer(MainRoadApp& road)
{
    const SpecialOfferShop* shop = SpecialOffersShown();
    const std::vector<SpecialOffer>& offers = shop->GetOffers();
    for (size_t i = 0; i < offers.size(); ++i) {
        if (offers[i].contentsId != SpecialOffer::kEmptySlot) {
            road.TapCentre(shop->GetOfferRect(i));
            return;
        }
    }
    FAIL() << "the special offers show nothing for sale";
}

// A sheet's name and a symbol's number, as the sample sheets once labelled boxes they had no
// name for ("KO ITEM POPUP 63", "UI2 148").
bool IsSheetSymbolName(const std::string& text, const std::set<std::string>& sheetNames)
{
    const size_t space = text.rfind(' ');
    if (space == std::string::npos || space + 1 == text.size() ||
        !std::all_of(text.begin() + static_cast<long>(space) + 1, text.end(), ::isdigit))
        return false;
    std::string stem = text.substr(0, space);
    std::transform(stem.begin(), stem.end(), stem.begin(), ::tolower);
    for (const std::string& sheet : sheetNames)
        if (!stem.empty() && sheet.rfind(stem, 0) == 0)
            return true;
    return false;
}

// The sets' names, lower case with spaces for underscores.
std::set<std::string> SheetNames()
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(port::Paths::Bundle(), error)) {
        if (entry.path().extension() != ".vt")
            continue;
        std::string name = entry.path().stem().string();
        std::replace(name.begin(), name.end(), '_', ' ');
        names.insert(name);
    }
    return names;
}

// What the newest frame drew, read back.
class FrameReading {
  public:
    explicit FrameReading(MainRoadApp& road)
    {
        testsupport::GlDrawTap::Start();
        road.Frame();
        testsupport::GlDrawTap::Stop();
        const VtRect screen = VtDevice_GetScreenRect();
        m_drawn = testsupport::DrawnSymbols::Resolve(testsupport::GlDrawTap::Draws(), port::Paths::Bundle(),
                                                     MainRoadApp::kWindowWidth / screen.width,
                                                     MainRoadApp::kWindowHeight / screen.height);
    }

    // The texts and labels shown read: none is a missing table text or a sheet's symbol name.
    void ExpectReadable(const std::set<std::string>& sheetNames) const
    {
        for (const DrawnSymbol& symbol : m_drawn)
            EXPECT_FALSE(IsSheetSymbolName(symbol.label, sheetNames)) << symbol.setFile << " " << symbol.index;
        for (const std::string& text : StringManager::GetInstance()->GetTexts()) {
            EXPECT_EQ(std::string::npos, text.find("error text!!!")) << text;
            EXPECT_FALSE(IsSheetSymbolName(text, sheetNames)) << text;
        }
    }

    // What shows on top over the middle of the control says something: a sheet symbol with its
    // label (or a caption of one), or a text.
    void ExpectLabelled(const VtRect& control, const std::string& what) const
    {
        const VtRect screen = VtDevice_GetScreenRect();
        EXPECT_TRUE(control.width > 0 && control.height > 0 && VtRect::IsPointInside(screen, Centre(control)))
            << what << " is not on the screen";
        const DrawnSymbol* shown = OnTop(control);
        if (!shown) {
            ADD_FAILURE() << what << " shows nothing";
            return;
        }
        EXPECT_TRUE(shown->setFile.empty() || !shown->label.empty())
            << what << " shows symbol " << shown->index << " of " << shown->setFile << " without a label";
    }

    // The last draw over the middle half of the control, leaving out pictures many times its
    // size (the panel or screen behind it); null for none.
    const DrawnSymbol* OnTop(const VtRect& control) const
    {
        constexpr double kBackgroundAreaRatio = 4.0;
        const VtRect middle = VtRect::Make(control.x + control.width / 4, control.y + control.height / 4,
                                           control.width / 2, control.height / 2);
        for (auto it = m_drawn.rbegin(); it != m_drawn.rend(); ++it) {
            const bool background =
                it->rect.width * it->rect.height > kBackgroundAreaRatio * control.width * control.height;
            if (!background && Overlap(it->rect, middle))
                return &*it;
        }
        return nullptr;
    }

    // Where the symbol of the set shows on top, or an empty rectangle.
    VtRect Shown(const std::string& setFile, int index) const
    {
        for (auto it = m_drawn.rbegin(); it != m_drawn.rend(); ++it)
            if (it->setFile == setFile && it->index == index)
                return it->rect;
        return VtRect();
    }

  private:
    static bool Overlap(const VtRect& a, const VtRect& b)
    {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    static VtPoint Centre(const VtRect& rect)
    {
        return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }

    std::vector<DrawnSymbol> m_drawn;
};

SceneStageSelect* StageSelection()
{
    return dynamic_cast<SceneStageSelect*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

// The stages of one mode of a world.
constexpr int kStagesPerMode = 20;

// The marker of the stage to play next on the world map's current view.
const WorldMapMarker* NextStageMarker()
{
    const WorldMapView* view = StageSelection()->GetStageMapPanel()->GetCurrentView();
    for (int stage = 0; stage < kStagesPerMode; ++stage) {
        const WorldMapMarker* marker = view->FindMarker(stage);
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
    const int world = StageSelection()->GetStageMapPanel()->GetWorld();
    const VtRect map = FrameReading(road).Shown("worldmap_" + std::to_string(world) + ".vt", 0);
    road.Tap(map.x + marker->object->x, map.y + marker->object->y);
}

bool StageInformationShown()
{
    return StageSelection() && StageSelection()->GetMode() == SceneStageSelect::StageInfo &&
           StageSelection()->GetStageInformation();
}

// A person's tap on the first entry of the item shop's shown kind.
void TapFirstShopEntry(MainRoadApp& road)
{
    EquipmentShop* page = ItemShopPage();
    const VtRect card = page->GetSubTab(page->GetSelectedSubTab())->GetCard(0)->GetRect();
    const VtRect view = page->GetGridView();
    road.Tap(view.x + page->GetGridMargin() + card.x + card.width / 2,
             view.y + page->GetScrollPosition().y + card.y + card.height / 2);
}

EquipmentItemPage* BagPage()
{
    auto* equipment = LobbyLayer<SceneLobbyEquipment>();
    return equipment ? equipment->GetPage() : nullptr;
}

VtRect BagCardOnScreen(int32_t seq)
{
    return testsupport::BagCardOnScreen(*BagPage(), seq);
}

bool BagCardWhollyInView(int32_t seq)
{
    const VtRect card = BagCardOnScreen(seq);
    const VtRect view = BagPage()->GetListView();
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
    for (int drag = 0; drag < kMostDrags && !BagCardWhollyInView(Item::kExpansionSeq); ++drag) {
        road.Drag(x, view.y + view.height * 0.8, x, view.y + view.height * 0.2, kDragSteps);
        road.Refreshes(kOpeningRefreshes);
    }
    ASSERT_TRUE(BagCardWhollyInView(Item::kExpansionSeq)) << "the bag's expansion card never showed whole";
    road.TapCentre(BagCardOnScreen(Item::kExpansionSeq));
}

// The seq of the first item of the bag's shown list; -1 for none.
int32_t FirstBagItemSeq()
{
    const EquipmentTabButton* list = BagPage()->GetSubTab(BagPage()->GetSelectedSubTab());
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
    road.TapCentre(BagCardOnScreen(seq));
}

bool BagItemCardShown()
{
    return MainRoadApp::NewestPopup(kPopupItemCard) != -1 && BagPage()->GetItemPopup() != -1;
}

// A person's tap on a button of the newest popup of the type, once it takes touches.
void TapPopupButton(MainRoadApp& road, int type, int id)
{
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
    SceneStageSelect* scene = StageSelection();
    StageMapPanel* map = scene ? scene->GetStageMapPanel() : nullptr;
    return map && scene->GetMode() == SceneStageSelect::WorldMap && map->GetCurrentView() && map->IsSlidIn() &&
           PopupManager::GetInstance()->GetCount() == 0;
}

// A screen or popup of the lobby: how a person opens it from the screen named `from`, how the
// test knows it shows, and the control a person leaves it by (none: a tap beside it, or
// nothing for a banner that goes by itself).
struct WalkedScreen {
    const char* name;
    const char* from;
    std::function<void(MainRoadApp&)> open;
    std::function<bool()> shown;
    std::function<VtRect()> wayBack;
    bool goesByItself = false;
};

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
    return shop && shop->GetState() == SceneLobbyLayerShop::kIdle && shop->GetIntro().GetX() > 0.0f &&
           !shop->GetIntro().IsActive() && !shop->GetItemShop() && !shop->GetSpecialOffers() && !shop->GetLottery() &&
           PopupManager::GetInstance()->GetCount() == 0;
}

VtRect CornerClose()
{
    return VtRect::Make(0, 0, CornerCloseSquare::kSize, CornerCloseSquare::kSize);
}

void TapCategory(MainRoadApp& road, int category)
{
    road.TapCentre(ShopScreen()->GetCategoryButton(category)->GetRect());
}

void TapEntry(MainRoadApp& road, int entry, double across = 0.5)
{
    const LobbyMenuEntry& e = LobbyRoad::HomeScreen()->GetEntry(entry);
    road.Tap(e.x + e.width * across, e.y + e.height / 2);
}

void TapButton(MainRoadApp& road, const ButtonObject* button)
{
    road.TapCentre(RectOf(button));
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
    auto* pets = LobbyLayer<SceneLobbyLayerPetCollection>();
    ASSERT_FALSE(pets->GetEntries().empty()) << "the collection shows no pet";
    const VtRect cell = pets->GetEntries().front()->button->GetRect();
    const VtRect view = pets->GetListScroll()->GetViewRect();
    road.Tap(view.x + cell.x + cell.width / 2,
             view.y - pets->GetListScroll()->GetOffset().y + cell.y + cell.height / 2);
    ASSERT_TRUE(road.RunUntil([pets] { return pets->GetSelected() != nullptr; }, kScreenFrames)) << "no pet selected";
    road.Refreshes(kOpeningRefreshes);
    TapButton(road, pets->GetActionButton());
}

// The screens a new guest reaches from the home screen, each after the screen it opens from.
std::vector<WalkedScreen> LobbyScreens()
{
    constexpr double kGameServiceOwnPart = 0.9;
    return {
        {"world map", "home", [](MainRoadApp& road) { TapEntry(road, Home::kAdventure); }, WorldMapShown,
         [] { return StageSelection()->GetStageMapPanel()->GetBackRect(); }},
        {"stage information", "world map", TapNextStageMark, StageInformationShown,
         [] { return RectOf(StageSelection()->GetStageInformation()->GetBackButton()); }},
        {"notice board", "home", [](MainRoadApp& road) { TapEntry(road, Home::kNotice); },
         [] {
             auto* page = NewestPopupOf<PopupWebView>(kPopupWebView);
             return page && page->GetWebView();
         },
         [] { return RectOf(NewestPopupOf<PopupWebView>(kPopupWebView)->GetCloseButton()); }},
        {"daily missions", "home", [](MainRoadApp& road) { TapEntry(road, Home::kDailyMissions); },
         [] {
             return MainRoadApp::NewestPopup(kPopupDailyMission) != -1 &&
                    OnedayMissionProcess::GetInstance()->IsInitialized();
         },
         [] { return RectOf(NewestPopupOf<PopupDailyMission>(kPopupDailyMission)->GetCloseButton()); }},
        {"friend ranking", "home", [](MainRoadApp& road) { TapEntry(road, Home::kFriends); },
         [] { return SocialPanelIn(PopupSocial::kFriends) && !SocialPanel()->GetRows().empty(); },
         [] { return RectOf(SocialPanel()->GetCloseButton()); }},
        {"own best score, none yet", "friend ranking", TapOwnRanking, BannerShown, [] { return VtRect(); }, true},
        {"posts", "home", [](MainRoadApp& road) { TapEntry(road, Home::kPosts); },
         [] { return SocialPanelIn(PopupSocial::kPosts) && SocialPanel()->IsPostListLoaded(); },
         [] { return RectOf(SocialPanel()->GetCloseButton()); }},
        {"sign-up", "home", [](MainRoadApp& road) { TapEntry(road, Home::kSocialTab2); },
         [] { return MainRoadApp::NewestPopup(kPopupAccountNew) != -1; },
         [] {
             return NewestPopupOf<PopupAccountNew>(kPopupAccountNew)->GetChoiceRect(PopupAccountNew::kSecondChoice);
         }},
        {"options", "home", [](MainRoadApp& road) { TapEntry(road, Home::kOptions); },
         [] { return LobbyLayer<SceneLobbyLayerOption>() != nullptr; },
         [] { return RectOf(LobbyLayer<SceneLobbyLayerOption>()->GetBack()); }},
        {"help pages", "options",
         [](MainRoadApp& road) { TapButton(road, LobbyLayer<SceneLobbyLayerOption>()->GetHelpButton()); },
         [] { return LobbyLayer<SceneLobbyLayerOption>()->IsHelpOpen(); },
         [] { return RectOf(LobbyLayer<SceneLobbyLayerOption>()->GetHelpCloseButton()); }},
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
             return credits && credits->GetFade().current.x == 1.0f && !credits->GetFade().IsActive();
         },
         [] { return RectOf(LobbyLayer<SceneLobbyLayerCredit>()->GetBack()); }},
        {"achievements", "home", [](MainRoadApp& road) { TapEntry(road, Home::kAchievements); },
         [] { return LobbyLayer<SceneLobbyLayerAchievement>() != nullptr; },
         [] { return RectOf(LobbyLayer<SceneLobbyLayerAchievement>()->GetBack()); }},
        {"shop", "home", [](MainRoadApp& road) { TapEntry(road, Home::kShop); }, ShopGridShown,
         [] { return RectOf(ShopScreen()->GetBackButton()); }},
        {"item shop", "shop", [](MainRoadApp& road) { TapCategory(road, SceneLobbyLayerShop::kItemShop); },
         [] {
             return ItemShopPage() && ItemShopPage()->IsReady() && !ShopScreen()->GetItemShop()->GetFade().IsActive();
         },
         [] { return RectOf(ShopScreen()->GetItemShop()->GetBackButton()); }},
        {"item card", "item shop", TapFirstShopEntry,
         [] { return MainRoadApp::NewestPopup(kPopupItemBuy) != -1 && ItemShopPage()->GetPurchasePopup() != -1; },
         [] { return PopupButton(kPopupItemBuy, kPopupClose); }},
        {"bought item", "item shop",
         [](MainRoadApp& road) {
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
        {"soul shop", "shop", [](MainRoadApp& road) { TapCategory(road, kSoulShop); }, CurrencyShopIdle, CornerClose},
        {"equipment", "home", [](MainRoadApp& road) { TapEntry(road, Home::kEquipment); },
         [] { return LobbyLayer<SceneLobbyEquipment>() != nullptr; },
         [] { return RectOf(LobbyLayer<SceneLobbyEquipment>()->GetBackButton()); }},
        {"bag item card", "equipment", TapFirstBagItem, BagItemCardShown,
         [] { return PopupButton(kPopupItemCard, kPopupClose); }},
        {"item upgrade", "equipment",
         [](MainRoadApp& road) {
             TapFirstBagItem(road);
             TapPopupButton(road, kPopupItemCard, kUpgrade);
         },
         [] { return MainRoadApp::NewestPopup(kPopupItemUpgrade) != -1 && BagPage()->GetUpgradePopup() != -1; },
         [] { return PopupButton(kPopupItemUpgrade, kPopupClose); }},
        {"auto equip", "equipment", [](MainRoadApp& road) { TapButton(road, BagPage()->GetAutoEquipButton()); },
         [] { return BagPage()->GetAutoEquipPopup() != -1 && !AutoEquipRunning(); },
         [] {
             return PopupButton(NewestOf({kPopupAutoEquipResult, kPopupMessageBox}), kPopupOk);
         }},
        {"auto sell", "equipment", [](MainRoadApp& road) { TapButton(road, BagPage()->GetAutoSellButton()); },
         [] { return BagPage()->GetSalePopup() != -1; },
         [] {
             return PopupButton(NewestOf({kPopupAutoSell, kPopupMessageBox}), kPopupClose);
         }},
        {"bag expansion", "equipment", TapBagExpansionCard,
         [] { return MainRoadApp::NewestPopup(kPopupSlotBuy) != -1 && BagPage()->GetSlotBuyPopup() != -1; },
         [] { return PopupButton(kPopupSlotBuy, kPopupClose); }},
        {"pet collection", "home", [](MainRoadApp& road) { TapEntry(road, Home::kPetCollection); },
         [] {
             auto* pets = LobbyLayer<SceneLobbyLayerPetCollection>();
             return pets && pets->IsReplyReceived();
         },
         [] { return RectOf(LobbyLayer<SceneLobbyLayerPetCollection>()->GetBackButton()); }},
        {"pet combining", "pet collection", OpenPetCombining,
         [] { return LobbyLayer<SceneLobbyLayerPetCollection>()->IsCombineView(); },
         [] { return RectOf(LobbyLayer<SceneLobbyLayerPetCollection>()->GetBackButton()); }},
        {"game service", "home", [](MainRoadApp& road) { TapEntry(road, Home::kGameCenter, kGameServiceOwnPart); },
         [] { return LobbyRoad::HomeScreen() && LobbyRoad::HomeScreen()->GetEntry(Home::kGameCenterView).visible; },
         [] { return VtRect(); }},
    };
}

// Every button of the open window and item popups reads.
void ExpectPopupButtonsLabelled(const FrameReading& frame)
{
    for (const testsupport::PopupListing& popup : testsupport::PopupInspector::List())
        for (const testsupport::PopupListing::Button& button : popup.buttons)
            frame.ExpectLabelled(button.rect, "button " + std::to_string(button.id) + " of popup type " +
                                                  std::to_string(popup.type));
}

// No message box's text reaches down to the middle of a button below it, where the button's
// label shows.
void ExpectMessageTextsAboveButtons()
{
    for (const testsupport::PopupListing& listing : testsupport::PopupInspector::OfType(kPopupMessageBox)) {
        const PopupBase* popup = PopupManager::GetInstance()->FindPopup(listing.handle);
        const VtRect box = popup->GetTextBox();
        const double textBottom = box.y + popup->TextHeight();
        for (const testsupport::PopupListing::Button& button : listing.buttons) {
            const double middle = button.rect.y + button.rect.height / 2;
            if (middle > box.y)
                EXPECT_LT(textBottom, middle) << "the text \"" << listing.text << "\" runs over button " << button.id;
        }
    }
}

class Walk {
  public:
    explicit Walk(MainRoadApp& road) : m_road(road), m_sheetNames(SheetNames()) {}

    void Visit(const WalkedScreen& screen)
    {
        SCOPED_TRACE(screen.name);
        ASSERT_NO_FATAL_FAILURE(LeaveUpTo(screen.from));
        ASSERT_TRUE(m_road.RunUntil(LobbyRoad::NothingInFlight, kScreenFrames)) << "requests before " << screen.name;
        screen.open(m_road);
        ASSERT_TRUE(m_road.RunUntil(screen.shown, kScreenFrames)) << screen.name << " did not open";
        ASSERT_TRUE(m_road.RunUntil(NoPopupOpening, kScreenFrames)) << screen.name << " kept opening";
        m_road.Refreshes(kOpeningRefreshes);
        const FrameReading frame(m_road);
        frame.ExpectReadable(m_sheetNames);
        ExpectPopupButtonsLabelled(frame);
        ExpectMessageTextsAboveButtons();
        const VtRect back = screen.wayBack();
        if (back.width > 0)
            frame.ExpectLabelled(back, std::string("the way back from ") + screen.name);
        ++m_count;
        char picture[64];
        std::snprintf(picture, sizeof picture, "LobbyWalk/%02d-%s.png", m_count, screen.name);
        EXPECT_TRUE(m_road.Screenshot(picture)) << picture;
        m_open.push_back(screen);
    }

    // Leaves every screen opened over the one named, each by its own way back.
    void LeaveUpTo(const std::string& name)
    {
        while (!m_open.empty() && m_open.back().name != name) {
            const WalkedScreen screen = m_open.back();
            m_open.pop_back();
            SCOPED_TRACE(std::string("leaving ") + screen.name);
            const VtRect back = screen.wayBack();
            // A panel without a control of its own closes on a tap beside it.
            if (!screen.goesByItself)
                m_road.TapCentre(back.width > 0 ? back : VtRect::Make(700, 200, 10, 10));
            const std::function<bool()> returned =
                m_open.empty() ? std::function<bool()>(HomeShown) : m_open.back().shown;
            ASSERT_TRUE(m_road.RunUntil([&returned] { return returned() && LobbyStill(); }, kScreenFrames))
                << screen.name << " was not left by its way back";
            m_road.Refreshes(kOpeningRefreshes);
        }
    }

  private:
    MainRoadApp& m_road;
    std::set<std::string> m_sheetNames;
    std::vector<WalkedScreen> m_open;
    int m_count = 0;
};

TEST(LobbyWalk, EveryLobbyScreenReadsAndIsLeftByItsOwnControl)
{
    MainRoadApp road(
        GEN_SAMPLE_BUNDLE_PATH, [](MainRoadApp&) {}, MainRoadApp::kWindowScale, testsupport::LaunchedApp::Pace::Stepped,
        MainRoadApp::kWindowWidth, MainRoadApp::kWindowHeight);
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    ASSERT_NO_FATAL_FAILURE(LobbyRoad::EnterAsNewGuest(road));
    ASSERT_TRUE(road.RunUntil(HomeShown, kScreenFrames)) << "the home screen";
    Walk walk(road);
    walk.Visit({"home", "", [](MainRoadApp&) {}, HomeShown, [] { return VtRect(); }});
    for (const WalkedScreen& screen : LobbyScreens())
        ASSERT_NO_FATAL_FAILURE(walk.Visit(screen));
    ASSERT_NO_FATAL_FAILURE(walk.LeaveUpTo("home"));
}

} // namespace
