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
#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/popups/PopupLanguage.h"
#include "game/stageselect/DeckPanel.h"
#include "game/stageselect/SceneStageSelect.h"
#include "game/stageselect/deck/ArmyCard.h"
#include "game/stageselect/deck/ArmyDeckPanel.h"
#include "game/startup/SceneUpdate.h"
#include "game/store/CurrencyProduct.h"
#include "game/store/CurrencyShop.h"
#include "game/store/PurchaseResultReporter.h"
#include "port/core/Paths.h"
#include "tests/support/app/LobbyRoad.h"
#include "tests/support/app/LobbyScreens.h"
#include "tests/support/app/MainRoadApp.h"
#include "tests/support/app/NextStageRoad.h"
#include "tests/support/app/ScreenControl.h"
#include "tests/support/app/ScreenStack.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/render/DrawnSymbols.h"
#include "tests/support/render/FrameWords.h"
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
using testsupport::LobbyScreens;
using testsupport::MainRoadApp;
using testsupport::ShownWord;
using testsupport::WalkedScreen;
using Control = testsupport::ScreenControl;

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

// How far, in its own heights, a number's caption may stand from it: after it on its row, at the start of its
// row, or just above or below it.
constexpr double kCaptionReach = 3;
constexpr double kRowCaptionReach = 8;
constexpr double kAboveBelowReach = 1;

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

// Whether the text holds a word of two letters or more.
bool HasLetterRun(const std::string& text)
{
    int letters = 0;
    for (char c : text) {
        letters = std::isalpha(static_cast<unsigned char>(c)) ? letters + 1 : 0;
        if (letters == 2)
            return true;
    }
    return false;
}

// Whether a number says what it is itself: a word of two letters or more in it ("Price: 10 leaves", "Lv 5 pets").
bool SaysWhatItIs(const ShownWord& word)
{
    return HasLetterRun(word.text);
}

// The deck's slot cards show their unit's summon cost in a corner of the card's background and frame, which
// the unit grid's cards share, over the slot bar, which the skill page's slots share: no sheet can caption the
// cost without captioning cards that show none, so it is the one number the walk lets stand bare.
bool OnAnArmyDeckSlot(const ShownWord& word)
{
    SceneStageSelect* selection = LobbyScreens::StageSelection();
    const DeckPanel* deck = selection && LobbyScreens::DeckShown() ? selection->GetDeckPanel() : nullptr;
    if (!deck || deck->GetPage() != DeckPanel::kArmyPage || !deck->GetArmyPage())
        return false;
    for (int slot = 0; slot < ArmyDeckPanel::kDeckSlots; ++slot) {
        const ArmyCard* card = deck->GetArmyPage()->GetDeckSlot(slot);
        if (card && VtRect::IsPointInside(card->GetRect(), Centre(word.symbolRect)))
            return true;
    }
    return false;
}

// What the newest frame drew, read back.
class FrameReading {
  public:
    // `controls` are the buttons the frame shows: one drawn over a word covers it.
    explicit FrameReading(MainRoadApp& road, const std::vector<VtRect>& controls = std::vector<VtRect>())
        : m_names(LobbyScreens::PlayerNames()), m_drawn(testsupport::DrawnSymbols::OfNextFrame(road))
    {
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
            if (word.number && word.behindLayer < kMostHiddenShare && !OnAnArmyDeckSlot(word))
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

    // A caption stands on the number's row (before it at most eight of its heights away, after it at most
    // three) or just above or below it (over its span, at most one of its heights away); numbers of one font
    // drawn side by side on a row (a count and its maximum, dollars and cents) read as one and share it. A
    // text's number has its caption on its row, on either side, or in its own words; a time ("01:00") says what
    // it is itself.
    bool Captioned(const ShownWord& number, const std::vector<VtRect>& controls) const
    {
        if (number.text.find(':') != std::string::npos || SaysWhatItIs(number))
            return true;
        const VtRect span = JoinedSpan(number);
        return std::any_of(m_words.begin(), m_words.end(), [&](const ShownWord& word) {
            return Beside(word.rect, span, number.drawnText) && IsCaption(word, controls) && !m_names.count(word.text);
        });
    }

    // The number widened along its row by the numbers of its font drawn side by side with it.
    VtRect JoinedSpan(const ShownWord& number) const
    {
        VtRect span = number.symbolRect;
        if (number.drawnText)
            return span;
        std::vector<bool> joined(m_words.size(), false);
        for (bool grown = true; grown;) {
            grown = false;
            for (size_t i = 0; i < m_words.size(); ++i) {
                const ShownWord& other = m_words[i];
                const VtRect& at = other.symbolRect;
                if (joined[i] || &other == &number || !other.number || other.drawnText ||
                    other.setFile != number.setFile || !OnRow(at, span) || Gap(at, span) > at.height / 2)
                    continue;
                const double right = std::max(span.x + span.width, at.x + at.width);
                span.x = std::min(span.x, at.x);
                span.width = right - span.x;
                joined[i] = grown = true;
            }
        }
        return span;
    }

    static bool OnRow(const VtRect& a, const VtRect& b) { return a.y < b.y + b.height && b.y < a.y + a.height; }

    // Whether a word at `rect` stands where a caption of the number at `at` stands.
    static bool Beside(const VtRect& rect, const VtRect& at, bool drawnText)
    {
        const double gap = Gap(rect, at);
        if (OnRow(rect, at)) {
            const bool before = rect.x + rect.width <= at.x;
            return gap <= (before || drawnText ? kRowCaptionReach : kCaptionReach) * at.height;
        }
        const bool overSpan = rect.x < at.x + at.width && at.x < rect.x + rect.width;
        return !drawnText && overSpan && gap <= kAboveBelowReach * at.height;
    }

    // Whether the symbol is the control's face: over its middle and at least half its size (not an icon on it).
    static bool IsFaceOf(const VtRect& symbol, const VtRect& control)
    {
        constexpr double kFaceShare = 0.5;
        return VtRect::IsPointInside(symbol, Centre(control)) &&
               symbol.width * symbol.height >= kFaceShare * control.width * control.height;
    }

    // A word that reads and says what a thing is: two letters or more in a row (a unit such as "S" or "X" says
    // nothing), not a number itself (a count's caption "Lv 5" is one), and not the name of a control, which
    // says what a tap does.
    static bool IsCaption(const ShownWord& word, const std::vector<VtRect>& controls)
    {
        const bool letters = HasLetterRun(word.text);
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

// Each store price the shop shows reads as the store charges it: the dollars, then right of them on
// their row the two-digit cents ("4" "05" for $4.05).
void ExpectDollarPrices(const std::vector<ShownWord>& words)
{
    if (PurchaseResultReporter::GetInstance()->GetPaymentMethod() != 0)
        return;
    for (const CurrencyProduct* product : LobbyScreens::CurrencyShopShown()->GetVisibleList()) {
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

// A made upgrade shows its new bonus: a number written with its plus sign that reads.
void ExpectUpgradeBonus(const std::vector<ShownWord>& words)
{
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const ShownWord& word) {
        return word.number && word.text.size() > 1 && word.text[0] == '+' && Reads(word);
    })) << "the upgrade result shows no bonus";
}

// The lobby's screens, the leaf shop's store prices read as the store charges them and the upgrade
// result shows its bonus.
std::vector<WalkedScreen> LobbyScreensWithPrices()
{
    std::vector<WalkedScreen> screens = LobbyScreens::All();
    for (WalkedScreen& screen : screens) {
        if (std::string(screen.name) == "leaf shop")
            screen.alsoShows = ExpectDollarPrices;
        if (std::string(screen.name) == "upgraded item")
            screen.alsoShows = ExpectUpgradeBonus;
    }
    return screens;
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
    if (LobbyScreens::DeckShown())
        for (int id = MainMenu::kStageInfoButton; id <= MainMenu::kOptionsButton; ++id)
            controls.push_back(LobbyScreens::MenuButton(LobbyScreens::StageSelection()->GetDeckPanel()->GetMenu(), id));
    if (testsupport::NextStageRoad::Battle())
        controls.push_back(testsupport::NextStageRoad::Battle()->GetHud()->GetPauseButtonRect());
    return controls;
}

class Walk {
  public:
    explicit Walk(MainRoadApp& road)
        : m_road(road), m_sheetNames(SheetNames()),
          m_stack(road, [this](const WalkedScreen& screen) { WatchPanelsUntil(screen); })
    {
    }

    // Opens the screen from the one it opens from, then reads it.
    void Visit(const WalkedScreen& screen)
    {
        SCOPED_TRACE(screen.name);
        ASSERT_NO_FATAL_FAILURE(m_stack.Reach(screen));
        const VtRect back = screen.wayBack();
        std::vector<Control> controls;
        if (back.width > 0)
            controls.push_back({std::string("the way back from ") + screen.name, back});
        Look(screen.name, controls, screen.alsoShows);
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
              const std::function<void(const std::vector<ShownWord>&)>& alsoShows = nullptr)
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
            alsoShows(frame.Words());
        ++m_count;
        char picture[64];
        std::snprintf(picture, sizeof picture, "LobbyWalk/%02d-%s.png", m_count, name.c_str());
        EXPECT_TRUE(m_road.Screenshot(picture)) << picture;
    }

    testsupport::ScreenStack& Stack() { return m_stack; }

  private:
    MainRoadApp& m_road;
    std::set<std::string> m_sheetNames;
    testsupport::ScreenStack m_stack;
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

TEST(LobbyWalk, EveryLobbyScreenReadsAndIsLeftByItsOwnControl)
{
    MainRoadApp road(
        GEN_SAMPLE_BUNDLE_PATH, [](MainRoadApp&) {}, MainRoadApp::kWindowScale, testsupport::LaunchedApp::Pace::Stepped,
        MainRoadApp::kWindowWidth, MainRoadApp::kWindowHeight);
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    Walk walk(road);
    ASSERT_NO_FATAL_FAILURE(EnterAsNewGuest(road, walk));
    ASSERT_TRUE(road.RunUntil(LobbyScreens::HomeShown, LobbyRoad::kSceneFrames)) << "the home screen";
    walk.Visit(LobbyScreens::Home());
    const std::vector<WalkedScreen> screens = LobbyScreensWithPrices();
    for (const WalkedScreen& screen : screens)
        ASSERT_NO_FATAL_FAILURE(walk.Visit(screen));
    ASSERT_NO_FATAL_FAILURE(walk.Stack().LeaveUpTo("home"));
    ASSERT_NO_FATAL_FAILURE(testsupport::NextStageRoad::Play(
        road, walk.Stack(), screens,
        [&walk](const std::string& name, const std::vector<Control>& controls) { walk.Look(name, controls); }));
}

} // namespace
