// The whole lobby, walked as a new guest at the window's size and scale: the first launch's
// language and the start screen, then every screen and popup the lobby offers a new guest, each
// opened by a person's taps, read back from the frame it draws, pictured, and left by its own
// control back to the screen it was opened from; last, the next stage's battle with its pause
// menu, fought to its result. Each frame is read for the words it draws (the sample sheets'
// labels and captions, the numbers of the number fonts, the texts of the system font): no text shows
// a missing table text, no word is a sheet's name and number or the name of a picture, every word on
// the screen stands whole on it, hardly hidden by what is drawn over it (a button over it hides it,
// however large), every number has a word beside it saying what it is (a player's name says who, not
// what), and the control that leaves the frame and every button of its popups show a word that reads.

#include "engine/graphics/StringManager.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/HudPauseMenu.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/result/SceneResult.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/maps/MapObject.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/CornerCloseSquare.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/TimeManager.h"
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
#include "game/popups/PopupLanguage.h"
#include "game/popups/account/PopupAccountNew.h"
#include "game/popups/levelup/PopupHeroLevelup.h"
#include "game/popups/missions/PopupDailyMission.h"
#include "game/popups/web/PopupWebView.h"
#include "game/social/hub/PopupSocial.h"
#include "game/stageselect/DeckPanel.h"
#include "game/stageselect/SceneStageSelect.h"
#include "game/stageselect/StageInformation.h"
#include "game/stageselect/StageMapPanel.h"
#include "game/stageselect/WorldMapMarker.h"
#include "game/stageselect/WorldMapView.h"
#include "game/startup/SceneUpdate.h"
#include "game/store/CurrencyProduct.h"
#include "game/store/CurrencyShop.h"
#include "game/store/PurchaseResultReporter.h"
#include "game/store/SpecialOffer.h"
#include "game/store/SpecialOfferShop.h"
#include "port/core/Paths.h"
#include "tests/support/app/BagCards.h"
#include "tests/support/app/LobbyRoad.h"
#include "tests/support/app/MainRoadApp.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/render/DrawnSymbols.h"
#include "tests/support/render/FrameWords.h"
#include "tests/support/render/GlDrawTap.h"
#include "tools/gen_sample_bundle/SymbolCaptions.h"
#include "tools/gen_sample_bundle/SymbolNames.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::DrawnSymbol;
using testsupport::LobbyRoad;
using testsupport::MainRoadApp;
using testsupport::ShownWord;
using Home = SceneLobbyLayerInfiniteMode;

constexpr int kScreenFrames = LobbyRoad::kSceneFrames;
// The pause menu slides in for half a second.
constexpr int kPauseSlideRefreshes = 40;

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

bool Overlap(const VtRect& a, const VtRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const VtRect& inner, const VtRect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

VtPoint Centre(const VtRect& rect)
{
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// A word a person reads stands whole on the screen with at most a fifth of its strokes hidden, on it
// or behind a layer.
constexpr double kMostHiddenShare = 0.2;

// How far, in its own heights, a number's caption may stand from it: beside it, or at the start of its row.
constexpr double kCaptionReach = 3;
constexpr double kRowCaptionReach = 8;

bool Reads(const ShownWord& word)
{
    return word.hidden <= kMostHiddenShare && word.behindLayer <= kMostHiddenShare &&
           Inside(word.rect, VtDevice_GetScreenRect());
}

std::string Describe(const ShownWord& word)
{
    char where[64];
    std::snprintf(where, sizeof where, " at (%.0f, %.0f)", word.rect.x, word.rect.y);
    const std::string source = word.drawnText ? "a text" : word.setFile + " " + std::to_string(word.index);
    return "\"" + word.text + "\" (" + source + where + ")";
}

// The players' names the social manager holds: the player's own and the friends'.
std::set<std::string> PlayerNames()
{
    std::set<std::string> names;
    const SocialManager* social = SocialManager::GetInstance();
    if (const SocialUser* me = social->GetMyUser())
        names.insert(me->m_szNickname);
    for (int i = 0; i < social->GetFriendCount(); ++i)
        if (const SocialUser* user = social->GetFriend(i))
            names.insert(user->m_szNickname);
    return names;
}

// Whether a text of the system font says what its number is itself: a word of two letters or more in it
// ("Price: 10 leaves").
bool SaysWhatItIs(const ShownWord& word)
{
    if (!word.drawnText)
        return false;
    int letters = 0;
    for (char c : word.text) {
        letters = std::isalpha(static_cast<unsigned char>(c)) ? letters + 1 : 0;
        if (letters == 2)
            return true;
    }
    return false;
}

// What the newest frame drew, read back.
class FrameReading {
  public:
    // `controls` are the buttons the frame shows: one drawn over a word covers it.
    explicit FrameReading(MainRoadApp& road, const std::vector<VtRect>& controls = std::vector<VtRect>())
        : m_names(PlayerNames())
    {
        testsupport::GlDrawTap::Start();
        road.Frame();
        testsupport::GlDrawTap::Stop();
        const VtRect screen = VtDevice_GetScreenRect();
        m_drawn = testsupport::DrawnSymbols::Resolve(testsupport::GlDrawTap::Draws(), port::Paths::Bundle(),
                                                     MainRoadApp::kWindowWidth / screen.width,
                                                     MainRoadApp::kWindowHeight / screen.height);
        m_words = testsupport::FrameWords::Read(m_drawn, controls);
    }

    // The texts and words shown read: none is a missing table text, a sheet's symbol name or the name
    // of a picture, each word on the screen stands whole on it and is hardly hidden by what is
    // drawn over it, and each number has a caption beside it that is no control's name.
    void ExpectReadable(const std::set<std::string>& sheetNames, const std::vector<VtRect>& controls) const
    {
        const VtRect screen = VtDevice_GetScreenRect();
        for (const ShownWord& word : m_words) {
            EXPECT_FALSE(IsSheetSymbolName(word.text, sheetNames)) << Describe(word);
            EXPECT_FALSE(SymbolNames::IsPictureName(word.text)) << Describe(word) << " names a picture";
            const VtRect& shown = word.number ? word.symbolRect : word.rect;
            if (!Overlap(shown, screen))
                continue;
            EXPECT_TRUE(Inside(shown, screen)) << Describe(word) << " is cut by the screen's edge";
            EXPECT_LE(word.hidden, kMostHiddenShare) << Describe(word) << " is hidden under " << word.hiddenBy;
            if (word.number && word.behindLayer < kMostHiddenShare)
                EXPECT_TRUE(Captioned(word, controls))
                    << Describe(word) << " stands with no word beside it saying what it is";
        }
        for (const std::string& text : StringManager::GetInstance()->GetTexts()) {
            EXPECT_EQ(std::string::npos, text.find("error text!!!")) << text;
            EXPECT_FALSE(IsSheetSymbolName(text, sheetNames)) << text;
        }
    }

    // The control shows a label a person reads: a word of letters that reads whole within it (that
    // word, when one is named), or a text (a picture of no sheet) on top over its middle.
    void ExpectLabelled(const VtRect& control, const std::string& what, const std::string& named = "") const
    {
        EXPECT_TRUE(control.width > 0 && control.height > 0 &&
                    VtRect::IsPointInside(VtDevice_GetScreenRect(), Centre(control)))
            << what << " is not on the screen";
        for (const ShownWord& word : m_words)
            if (!word.number && Reads(word) && VtRect::IsPointInside(control, Centre(word.rect)) &&
                (named.empty() || word.text == named))
                return;
        if (!named.empty()) {
            ADD_FAILURE() << what << " does not show \"" << named << "\" so that it reads";
            return;
        }
        const DrawnSymbol* shown = OnTop(control);
        if (shown && shown->setFile.empty())
            return;
        ADD_FAILURE() << what << " shows no label that reads"
                      << (shown ? " (on top: " + shown->setFile + " " + std::to_string(shown->index) + " \"" +
                                      shown->label + "\")"
                                : std::string(" (nothing on top)"));
    }

    const std::vector<ShownWord>& Words() const { return m_words; }
    const std::vector<DrawnSymbol>& Drawn() const { return m_drawn; }

    // Whether the panel on top (the last symbol drawn over a fifth of the screen) shows a word of its sheet that
    // reads (not one of the screen's bars over it) or something of a size to see that moved since the frame drawn
    // `before`; true with no panel.
    bool PanelShowsSomething(const std::vector<DrawnSymbol>& before) const
    {
        const DrawnSymbol* panel = Panel();
        if (!panel)
            return true;
        const bool words = std::any_of(m_words.begin(), m_words.end(), [panel](const ShownWord& word) {
            return Reads(word) && word.setFile == panel->setFile &&
                   VtRect::IsPointInside(panel->rect, Centre(word.rect));
        });
        return words || std::any_of(m_drawn.begin(), m_drawn.end(), [&](const DrawnSymbol& shown) {
                   return shown.draw > panel->draw && Area(shown.rect) >= kMovingShare * Area(panel->rect) &&
                          VtRect::IsPointInside(panel->rect, Centre(shown.rect)) && Moved(shown, before);
               });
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
    // A panel covers this share of the screen; what moves on it, this share of the panel.
    static constexpr double kPanelShare = 0.2;
    static constexpr double kMovingShare = 0.02;

    static double Area(const VtRect& rect) { return rect.width * rect.height; }

    const DrawnSymbol* Panel() const
    {
        const double screen = Area(VtDevice_GetScreenRect());
        for (auto it = m_drawn.rbegin(); it != m_drawn.rend(); ++it)
            if (!it->setFile.empty() && Area(it->rect) >= kPanelShare * screen)
                return &*it;
        return nullptr;
    }

    // Whether the symbol stood elsewhere, or turned, in the frame drawn before.
    static bool Moved(const DrawnSymbol& shown, const std::vector<DrawnSymbol>& before)
    {
        constexpr double kStill = 0.5;
        const auto was = std::find_if(before.begin(), before.end(), [&shown](const DrawnSymbol& old) {
            return old.setFile == shown.setFile && old.index == shown.index;
        });
        if (shown.setFile.empty() || was == before.end())
            return false;
        return std::abs(was->rect.x - shown.rect.x) > kStill || std::abs(was->rect.y - shown.rect.y) > kStill ||
               std::abs(was->rect.width - shown.rect.width) > kStill ||
               std::abs(was->rect.height - shown.rect.height) > kStill;
    }

    // A caption stands beside the number, at most three times the number's height away, or at the
    // start of its row (left of it on its row, at most eight of its heights away); a text's number has its
    // caption on its row, on either side, or in its own words; a time ("01:00") says what it is itself.
    bool Captioned(const ShownWord& number, const std::vector<VtRect>& controls) const
    {
        return number.text.find(':') != std::string::npos || SaysWhatItIs(number) ||
               Caption(number, controls) != nullptr;
    }

    const ShownWord* Caption(const ShownWord& number, const std::vector<VtRect>& controls) const
    {
        const VtRect& at = number.symbolRect;
        const auto found = std::find_if(m_words.begin(), m_words.end(), [&](const ShownWord& word) {
            const bool onRow = word.rect.y < at.y + at.height && at.y < word.rect.y + word.rect.height;
            const bool before = word.rect.x + word.rect.width <= at.x;
            const bool rowCaption = onRow && (before || number.drawnText);
            if (number.drawnText && !onRow)
                return false;
            const double reach = (rowCaption ? kRowCaptionReach : kCaptionReach) * at.height;
            return IsCaption(word, controls) && !m_names.count(word.text) && Gap(word.rect, at) <= reach;
        });
        return found == m_words.end() ? nullptr : &*found;
    }

    // Whether the symbol is the control's face: over its middle and at least half its size (not an icon on it).
    static bool IsFaceOf(const VtRect& symbol, const VtRect& control)
    {
        constexpr double kFaceShare = 0.5;
        return VtRect::IsPointInside(symbol, Centre(control)) &&
               symbol.width * symbol.height >= kFaceShare * control.width * control.height;
    }

    // A word of letters that reads and says what a thing is: not a number itself (a count's
    // caption "Lv 5" is one), and not the name of a control, which says what a tap does.
    static bool IsCaption(const ShownWord& word, const std::vector<VtRect>& controls)
    {
        const bool letters = std::any_of(word.text.begin(), word.text.end(),
                                         [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
        const std::vector<SymbolCaptions::Caption> captions = SymbolCaptions::Of(word.setFile, word.index);
        const bool written = std::any_of(captions.begin(), captions.end(),
                                         [&word](const SymbolCaptions::Caption& c) { return word.text == c.text; });
        const bool controlName = std::any_of(controls.begin(), controls.end(), [&word](const VtRect& control) {
            return IsFaceOf(word.symbolRect, control);
        });
        return letters && (!word.number || written) && !controlName && Reads(word);
    }

    static double Gap(const VtRect& a, const VtRect& b)
    {
        const double across = std::max({0.0, a.x - (b.x + b.width), b.x - (a.x + a.width)});
        const double down = std::max({0.0, a.y - (b.y + b.height), b.y - (a.y + a.height)});
        return std::hypot(across, down);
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

    // A player's name says who, not what a number is.
    std::set<std::string> m_names;
    std::vector<DrawnSymbol> m_drawn;
    std::vector<ShownWord> m_words;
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

bool DeckShown()
{
    return StageSelection() && StageSelection()->GetMode() == SceneStageSelect::Deck &&
           StageSelection()->GetDeckPanel();
}

VtRect MenuButton(MainMenu* menu, int id)
{
    const ButtonObject* button = menu ? menu->GetButton(id) : nullptr;
    return button ? button->GetRect() : VtRect();
}

SceneGame* Battle()
{
    return dynamic_cast<SceneGame*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

// The battle's fight runs, with no pause menu over it.
bool Fighting()
{
    return Battle() && Battle()->GetState() == SceneGame::kPlaying &&
           Battle()->GetBattlePhase() == SceneGame::kFighting && !Battle()->GetHud()->IsPaused();
}

bool PauseMenuOpen()
{
    return Battle() && Battle()->GetHud()->IsPauseMenuOpen();
}

VtRect PauseMenuButton(int button)
{
    return Battle()->GetHud()->GetPauseMenuButtonRect(button);
}

SceneResult* Result()
{
    return dynamic_cast<SceneResult*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

// The result tallied, its buttons answering.
bool ResultShown()
{
    return Result() && Result()->GetPresentState() == SceneResult::kInteractive && Result()->AreButtonsReady() &&
           Result()->GetNextButton();
}

// The types of the popups open, for a failure message.
std::string OpenPopupTypes()
{
    std::string types;
    for (const testsupport::PopupListing& popup : testsupport::PopupInspector::List())
        types += " " + std::to_string(popup.type);
    return types;
}

// The result with nothing over it.
bool ResultIdle()
{
    return ResultShown() && PopupManager::GetInstance()->GetCount() == 0;
}

// The hero's level-up over the result, its new level shown.
bool HeroLevelUpShown()
{
    const auto* levelUp = NewestPopupOf<PopupHeroLevelup>(kPopupHeroLevelup);
    return levelUp && levelUp->GetStep() >= 1 && !levelUp->IsClosing();
}

// Taps the first army slot whenever it is ready, as a person summoning again and again does,
// until the battle hands over to its result; false when it does not within the refreshes.
bool SummonUntilTheResult(MainRoadApp& road)
{
    constexpr int kMostRefreshes = 60 * 60 * 4;
    constexpr int kTapEveryRefreshes = 45;
    for (int refreshes = 0; refreshes < kMostRefreshes && Battle(); refreshes += kTapEveryRefreshes) {
        VtPoint slot;
        if (Battle()->GetState() == SceneGame::kPlaying && Battle()->GetHud()->GetFirstArmySlot(&slot))
            road.Tap(slot.x, slot.y);
        road.Refreshes(kTapEveryRefreshes);
    }
    return Battle() == nullptr;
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
        road.Refreshes(LobbyRoad::kOpeningRefreshes);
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
    // What else its frame must show; none for nothing more.
    std::function<void(const FrameReading&)> alsoShows = nullptr;
    // How a person leaves it when the way back opens something else first; none: a tap on the way back.
    std::function<void(MainRoadApp&)> leave = nullptr;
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
    road.Refreshes(LobbyRoad::kOpeningRefreshes);
    TapButton(road, pets->GetActionButton());
}

// Each store price the shop shows reads as the store charges it: the dollars, then right of them on
// their row the two-digit cents ("4" "05" for $4.05).
void ExpectDollarPrices(const FrameReading& frame)
{
    if (PurchaseResultReporter::GetInstance()->GetPaymentMethod() != 0)
        return;
    const std::vector<ShownWord>& words = frame.Words();
    for (const CurrencyProduct* product : CurrencyShopShown()->GetVisibleList()) {
        if (!product->storePaid || !product->rowVisible)
            continue;
        const VtRect row =
            VtRect::Make(product->rowRect[0], product->rowRect[1], product->rowRect[2], product->rowRect[3]);
        char dollars[16], cents[16];
        std::snprintf(dollars, sizeof dollars, "%d", product->price / 100);
        std::snprintf(cents, sizeof cents, "%02d", product->price % 100);
        auto inRow = [&row](const ShownWord& word, const char* text) {
            return word.text == text && VtRect::IsPointInside(row, Centre(word.rect));
        };
        const bool read = std::any_of(words.begin(), words.end(), [&](const ShownWord& first) {
            return inRow(first, dollars) && std::any_of(words.begin(), words.end(), [&](const ShownWord& second) {
                       return inRow(second, cents) && second.rect.x >= first.rect.x + first.rect.width &&
                              Overlap(VtRect::Make(0, first.rect.y, 1, first.rect.height),
                                      VtRect::Make(0, second.rect.y, 1, second.rect.height));
                   });
        });
        EXPECT_TRUE(read) << "product " << product->idx << " does not read as " << dollars << "." << cents;
    }
}

bool UpgradeResultShown()
{
    const auto* result = NewestPopupOf<PopupItemUpgradeResult>(kPopupItemUpgradeResult);
    return result && !result->IsFlashing() && !BagPage()->IsRouletteShowing();
}

// A made upgrade shows its new bonus: a number written with its plus sign that reads.
void ExpectUpgradeBonus(const FrameReading& frame)
{
    const std::vector<ShownWord>& words = frame.Words();
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const ShownWord& word) {
        return word.number && word.text.size() > 1 && word.text[0] == '+' && Reads(word);
    })) << "the upgrade result shows no bonus";
}

// The upgrade result's OK offers the next upgrade of the item; that question's close leaves it.
void LeaveTheUpgradeResult(MainRoadApp& road)
{
    road.TapCentre(PopupButton(kPopupItemUpgradeResult, kPopupOk));
    ASSERT_TRUE(road.RunUntil([] { return BagPage()->GetUpgradePopup() != -1 && NoPopupOpening(); }, kScreenFrames))
        << "the next upgrade was not offered";
    road.Refreshes(LobbyRoad::kOpeningRefreshes);
    road.TapCentre(PopupButton(kPopupItemUpgrade, kPopupClose));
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
        {"deck", "stage information",
         [](MainRoadApp& road) {
             road.TapCentre(MenuButton(StageSelection()->GetStageInformation()->GetMenu(), MainMenu::kStageInfoButton));
         },
         DeckShown, [] { return RectOf(StageSelection()->GetDeckPanel()->GetCloseButton()); }},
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
        {"leaf shop", "shop", [](MainRoadApp& road) { TapCategory(road, kLeafShop); }, CurrencyShopIdle, CornerClose,
         false, ExpectDollarPrices},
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
        {"upgraded item", "equipment",
         [](MainRoadApp& road) {
             TapFirstBagItem(road);
             TapPopupButton(road, kPopupItemCard, kUpgrade);
             TapPopupButton(road, kPopupItemUpgrade, kUpgrade);
         },
         UpgradeResultShown, [] { return PopupButton(kPopupItemUpgradeResult, kPopupOk); }, false, ExpectUpgradeBonus,
         LeaveTheUpgradeResult},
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

// A control a frame shows, and what it is for a failure message.
struct Control {
    Control(std::string what_, const VtRect& rect_, std::string word_ = std::string())
        : what(std::move(what_)), rect(rect_), word(std::move(word_))
    {
    }

    std::string what;
    VtRect rect;
    // The word it must show; "" for any.
    std::string word;
};

// The controls the frame shows that a number's caption is not: those the walk taps, every button of
// the open popups, the deck's start button and the battle's pause button.
std::vector<VtRect> ShownControls(const std::vector<Control>& tapped)
{
    std::vector<VtRect> controls;
    for (const Control& control : tapped)
        controls.push_back(control.rect);
    for (const testsupport::PopupListing& popup : testsupport::PopupInspector::List())
        for (const testsupport::PopupListing::Button& button : popup.buttons)
            controls.push_back(button.rect);
    if (DeckShown())
        for (int id = MainMenu::kStageInfoButton; id <= MainMenu::kOptionsButton; ++id)
            controls.push_back(MenuButton(StageSelection()->GetDeckPanel()->GetMenu(), id));
    if (Battle())
        controls.push_back(Battle()->GetHud()->GetPauseButtonRect());
    return controls;
}

class Walk {
  public:
    explicit Walk(MainRoadApp& road) : m_road(road), m_sheetNames(SheetNames()) {}

    // Opens the screen from the one it opens from, then reads it.
    void Visit(const WalkedScreen& screen)
    {
        SCOPED_TRACE(screen.name);
        ASSERT_NO_FATAL_FAILURE(Reach(screen));
        const VtRect back = screen.wayBack();
        std::vector<Control> controls;
        if (back.width > 0)
            controls.push_back({std::string("the way back from ") + screen.name, back});
        Look(screen.name, controls, screen.alsoShows);
    }

    // Opens the screen from the one it opens from, without reading it.
    void Reach(const WalkedScreen& screen)
    {
        ASSERT_NO_FATAL_FAILURE(LeaveUpTo(screen.from));
        ASSERT_TRUE(m_road.RunUntil(LobbyRoad::NothingInFlight, kScreenFrames)) << "requests before " << screen.name;
        screen.open(m_road);
        WatchPanelsUntil(screen);
        ASSERT_TRUE(m_road.RunUntil(screen.shown, kScreenFrames)) << screen.name << " did not open";
        ASSERT_TRUE(m_road.RunUntil(NoPopupOpening, kScreenFrames)) << screen.name << " kept opening";
        m_road.Refreshes(LobbyRoad::kOpeningRefreshes);
        m_open.push_back(screen);
    }

    // Runs until the screen shows, reading a frame every few refreshes: no panel over the screen stands
    // with no word on it and nothing turning for more than a second of game time.
    void WatchPanelsUntil(const WalkedScreen& screen)
    {
        constexpr int kLookEveryRefreshes = 6;
        constexpr int kMostLooks = 300;
        constexpr double kLongestEmptySeconds = 1.0;
        double emptySince = -1;
        std::vector<DrawnSymbol> before;
        for (int look = 0; look < kMostLooks && !screen.shown(); ++look) {
            m_road.Refreshes(kLookEveryRefreshes);
            const FrameReading frame(m_road);
            const double now = TimeManager::Now();
            if (frame.PanelShowsSomething(before)) {
                emptySince = -1;
            } else if (emptySince < 0) {
                emptySince = now;
            } else if (now - emptySince > kLongestEmptySeconds) {
                ADD_FAILURE() << "while " << screen.name << " opened, a panel showed no word and nothing moving for "
                              << now - emptySince << " s";
                return;
            }
            before = frame.Drawn();
        }
    }

    // Reads the frame shown now, each of the controls showing a label, and pictures it.
    void Look(const std::string& name, const std::vector<Control>& controls,
              const std::function<void(const FrameReading&)>& alsoShows = nullptr)
    {
        SCOPED_TRACE(name);
        const std::vector<VtRect> shownControls = ShownControls(controls);
        const FrameReading frame(m_road, shownControls);
        frame.ExpectReadable(m_sheetNames, shownControls);
        ExpectPopupButtonsLabelled(frame);
        ExpectMessageTextsAboveButtons();
        for (const Control& control : controls)
            frame.ExpectLabelled(control.rect, control.what, control.word);
        if (alsoShows)
            alsoShows(frame);
        ++m_count;
        char picture[64];
        std::snprintf(picture, sizeof picture, "LobbyWalk/%02d-%s.png", m_count, name.c_str());
        EXPECT_TRUE(m_road.Screenshot(picture)) << picture;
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
            if (screen.leave)
                screen.leave(m_road);
            else if (!screen.goesByItself)
                m_road.TapCentre(back.width > 0 ? back : VtRect::Make(700, 200, 10, 10));
            const std::function<bool()> returned =
                m_open.empty() ? std::function<bool()>(HomeShown) : m_open.back().shown;
            ASSERT_TRUE(m_road.RunUntil([&returned] { return returned() && LobbyStill(); }, kScreenFrames))
                << screen.name << " was not left by its way back";
            m_road.Refreshes(LobbyRoad::kOpeningRefreshes);
        }
    }

    // The screens opened so far went with the lobby: the walk starts again from the home screen.
    void BackHome() { m_open.resize(std::min<size_t>(m_open.size(), 1)); }

  private:
    MainRoadApp& m_road;
    std::set<std::string> m_sheetNames;
    std::vector<WalkedScreen> m_open;
    int m_count = 0;
};

// A fresh launch's language popup and the start screen's log-in buttons, read on the way of a guest
// who has played the first lesson into the lobby.
void EnterAsNewGuest(MainRoadApp& road, Walk& walk)
{
    ASSERT_NO_FATAL_FAILURE(LobbyRoad::WaitForPopup(road, kPopupLanguage));
    walk.Look("first language", {});
    ASSERT_TRUE(road.TapPopupButton(MainRoadApp::NewestPopup(kPopupLanguage), PopupLanguage::kEnglishButton));
    road.GuestHasPlayedTheFirstLesson();
    ASSERT_TRUE(road.RunUntil(LobbyRoad::LogInButtonsShown, LobbyRoad::kStartupFrames)) << LobbyRoad::StartupState();
    road.Refreshes(LobbyRoad::kOpeningRefreshes);
    constexpr int kAccountButton = 0, kGuestButton = 1;
    const SceneUpdate* start = LobbyRoad::StartScreen();
    walk.Look("start screen", {{"the account log-in", start->GetLoginButtonRect(kAccountButton)},
                               {"the guest log-in", start->GetLoginButtonRect(kGuestButton)}});
    ASSERT_NO_FATAL_FAILURE(LobbyRoad::TapTheGuestButton(road));
    ASSERT_NO_FATAL_FAILURE(LobbyRoad::ConfirmTheGuestPrompt(road));
    ASSERT_NO_FATAL_FAILURE(LobbyRoad::CloseTheLobbyNotice(road));
}

const WalkedScreen& Named(const std::vector<WalkedScreen>& screens, const std::string& name)
{
    return *std::find_if(screens.begin(), screens.end(), [&name](const WalkedScreen& s) { return s.name == name; });
}

// The next stage from the world map, its information and the deck: the battle, its pause menu,
// left by its close button, and, once a person's summons have won it, its result, left by its
// next button for the lobby's home screen.
void PlayTheNextStage(MainRoadApp& road, Walk& walk, const std::vector<WalkedScreen>& screens)
{
    for (const char* name : {"world map", "stage information", "deck"})
        ASSERT_NO_FATAL_FAILURE(walk.Reach(Named(screens, name)));
    road.TapCentre(MenuButton(StageSelection()->GetDeckPanel()->GetMenu(), MainMenu::kStartButton));
    ASSERT_TRUE(road.RunUntil(Fighting, kScreenFrames)) << "the battle's fight";
    road.Refreshes(LobbyRoad::kOpeningRefreshes);
    walk.Look("battle", {});

    road.TapCentre(Battle()->GetHud()->GetPauseButtonRect());
    ASSERT_TRUE(road.RunUntil(PauseMenuOpen, kScreenFrames)) << "the pause menu";
    road.Refreshes(kPauseSlideRefreshes);
    walk.Look("pause menu", {{"the pause menu's quit", PauseMenuButton(HudPauseMenu::kQuit)},
                             {"the pause menu's retry", PauseMenuButton(HudPauseMenu::kRetry), "Retry"},
                             {"the pause menu's music", PauseMenuButton(HudPauseMenu::kMusic)},
                             {"the pause menu's effects", PauseMenuButton(HudPauseMenu::kEffects)},
                             {"the pause menu's close", PauseMenuButton(HudPauseMenu::kClose)}});
    road.TapCentre(PauseMenuButton(HudPauseMenu::kClose));
    ASSERT_TRUE(road.RunUntil(Fighting, kScreenFrames)) << "the pause menu was not left by its close button";

    ASSERT_TRUE(SummonUntilTheResult(road)) << "the battle did not end";
    // The hero's experience fills level by level, one level-up after another, each left by its OK.
    constexpr int kMostLevelUps = 10;
    for (int levelUp = 0; levelUp <= kMostLevelUps; ++levelUp) {
        ASSERT_TRUE(road.RunUntil([] { return HeroLevelUpShown() || ResultIdle(); }, kScreenFrames))
            << "the result; popups open:" << OpenPopupTypes();
        if (ResultIdle())
            break;
        road.Refreshes(LobbyRoad::kOpeningRefreshes);
        const VtRect ok = NewestPopupOf<PopupHeroLevelup>(kPopupHeroLevelup)->GetOkRect();
        if (levelUp == 0)
            walk.Look("hero level-up", {{"the hero level-up's OK", ok}});
        road.TapCentre(ok);
    }
    ASSERT_TRUE(ResultIdle()) << "more than " << kMostLevelUps << " level-ups";
    road.Refreshes(LobbyRoad::kStampShakeRefreshes);
    walk.Look("result", {{"the result's next button", RectOf(Result()->GetNextButton())},
                         {"the result's retry button", RectOf(Result()->GetRetryButton()), "Retry"}});
    road.TapCentre(RectOf(Result()->GetNextButton()));
    ASSERT_TRUE(road.RunUntil([] { return HomeShown() && LobbyStill(); }, kScreenFrames))
        << "the result was not left by its next button; popups open:" << OpenPopupTypes() << ", scene "
        << MainRoadApp::SceneIndex();
    walk.BackHome();
}

TEST(LobbyWalk, EveryLobbyScreenReadsAndIsLeftByItsOwnControl)
{
    MainRoadApp road(
        GEN_SAMPLE_BUNDLE_PATH, [](MainRoadApp&) {}, MainRoadApp::kWindowScale, testsupport::LaunchedApp::Pace::Stepped,
        MainRoadApp::kWindowWidth, MainRoadApp::kWindowHeight);
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    Walk walk(road);
    ASSERT_NO_FATAL_FAILURE(EnterAsNewGuest(road, walk));
    ASSERT_TRUE(road.RunUntil(HomeShown, kScreenFrames)) << "the home screen";
    walk.Visit({"home", "", [](MainRoadApp&) {}, HomeShown, [] { return VtRect(); }});
    const std::vector<WalkedScreen> screens = LobbyScreens();
    for (const WalkedScreen& screen : screens)
        ASSERT_NO_FATAL_FAILURE(walk.Visit(screen));
    ASSERT_NO_FATAL_FAILURE(walk.LeaveUpTo("home"));
    ASSERT_NO_FATAL_FAILURE(PlayTheNextStage(road, walk, screens));
}

} // namespace
