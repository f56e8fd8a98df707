// The game in French, German and Italian, walked as a new player who picks the language at the first launch:
// the start screen, the guest question, the opening, the first lesson's first panel, the lesson played to its
// result, the lobby's home screen, the options, the shop and its item shop. Each frame is read for its words (the
// sample sheets' labels and captions and the texts drawn): none is a word of the English table that the language never
// uses, every letter has a glyph of its own, and no word is cut by its box. One language per test, so the shards run
// them side by side. Then every lobby screen a new guest reaches and the next stage's battle to its result, in the
// language: French and Italian picked at the first launch, German from the options of a guest who began in English,
// as a player switches (the game starts again in it, at the start screen, where the guest taps the guest button).
// The device speaks the language too, as the phone of such a player does, so what the platform and the publisher show
// over the game reads in it as well: the event popup at each log-in, the help and notice pages, the game service's
// rankings view; and no line of a message box lies on one of its buttons.
// The lesson is read again as its first walk and its walk on to the enemy base begin: its words stand whole over the
// field, where holding walks the hero.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtSystemFont.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtString.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/BattleDeckBar.h"
#include "game/battle/result/SceneResult.h"
#include "game/battle/tutorial/IngameTutorial_Stage1.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/items/shop/EquipmentShop.h"
#include "game/items/shop/SceneLobbyEquipmentShop.h"
#include "game/lobby/LobbyMenuEntry.h"
#include "game/lobby/SceneLobby.h"
#include "game/lobby/SceneLobbyLayerInfiniteMode.h"
#include "game/lobby/SceneLobbyLayerShop.h"
#include "game/lobby/screens/SceneLobbyLayerOption.h"
#include "game/popups/PopupLanguage.h"
#include "game/startup/SceneUpdate.h"
#include "port/core/Settings.h"
#include "port/graphics/SystemFontFaces.h"
#include "port/ui/views/Button.h"
#include "sdk/notices/CVPopupView.h"
#include "tests/support/app/LobbyRoad.h"
#include "tests/support/app/LobbyScreens.h"
#include "tests/support/app/MainRoadApp.h"
#include "tests/support/app/NextStageRoad.h"
#include "tests/support/app/OverlayTexts.h"
#include "tests/support/app/PlatformScreenWords.h"
#include "tests/support/app/ScreenStack.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/render/DrawnSymbols.h"
#include "tests/support/render/FrameWords.h"
#include "tests/support/sprites/LabelFont.h"
#include "tests/support/tables/SampleTexts.h"
#include "tools/gen_sample_bundle/SheetLabeller.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::DrawnSymbol;
using testsupport::LobbyRoad;
using testsupport::LobbyScreens;
using testsupport::MainRoadApp;
using testsupport::NextStageRoad;
using testsupport::ScreenStack;
using testsupport::ShownWord;
using testsupport::WalkedScreen;
using Home = SceneLobbyLayerInfiniteMode;

constexpr int kScreenFrames = LobbyRoad::kSceneFrames;
// The battle's strip under the field, the deck bar's: holding there walks no one.
constexpr double kDeckStripHeight = 120;

struct Language {
    const char* code;
    // The device's locale in the language.
    const char* locale;
    int button;
    // Picked from the options of a guest who began in English rather than at the first launch.
    bool fromTheOptions;
};

std::ostream& operator<<(std::ostream& out, const Language& language)
{
    return out << language.code;
}

bool Inside(const VtPoint& point, const VtRect& rect)
{
    return point.x >= rect.x && point.y >= rect.y && point.x < rect.x + rect.width && point.y < rect.y + rect.height;
}

bool Inside(const VtRect& inner, const VtRect& outer)
{
    constexpr double kRounding = 0.5;
    return inner.x >= outer.x - kRounding && inner.y >= outer.y - kRounding &&
           inner.x + inner.width <= outer.x + outer.width + kRounding &&
           inner.y + inner.height <= outer.y + outer.height + kRounding;
}

bool Overlap(const VtRect& a, const VtRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The runs of three or more ASCII letters of a text, lower-cased, as the English-only words are counted.
std::vector<std::string> LowerCaseWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i <= text.size(); ++i) {
        const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        if (c < 0x80 && std::isalpha(c)) {
            word += static_cast<char>(std::tolower(c));
            continue;
        }
        // A letter beyond ASCII belongs to the word: "Zurück" is no "zur".
        if (c >= 0x80) {
            word += '\x80';
            continue;
        }
        if (word.size() >= 3 && word.find('\x80') == std::string::npos)
            words.push_back(word);
        word.clear();
    }
    return words;
}

std::vector<unsigned int> CodePoints(const std::string& text)
{
    std::vector<unsigned int> codePoints(text.size());
    const int count = VtString_UTF8ToUnicode(static_cast<int>(text.size()), text.c_str(), codePoints.data(),
                                             static_cast<int>(codePoints.size()));
    codePoints.resize(static_cast<size_t>(std::max(count, 0)));
    return codePoints;
}

// Whether the text font draws the letter with a glyph of its own, not the missing-glyph box.
bool TextFontDraws(unsigned int codePoint)
{
    if (codePoint <= ' ' || codePoint == 0xA0)
        return true;
    FT_Face face = port::SystemFontFaces::Instance().FaceFor(VtSystemFont::kFontName, codePoint);
    return face && FT_Get_Char_Index(face, codePoint) != 0;
}

// The English words of the screens over the game that the language's versions of them do not use.
std::set<std::string> PlatformEnglishOnly(const std::string& language)
{
    std::set<std::string> theirs;
    for (const std::string& text : testsupport::PlatformScreenWords::Texts(language))
        for (const std::string& word : LowerCaseWords(text))
            theirs.insert(word);
    std::set<std::string> englishOnly;
    for (const std::string& text : testsupport::PlatformScreenWords::Texts("en"))
        for (const std::string& word : LowerCaseWords(text))
            if (theirs.count(word) == 0)
                englishOnly.insert(word);
    return englishOnly;
}

// The texts of the screens over the game that read the same in English and in the language: names.
std::set<std::string> SharedPlatformNames(const std::string& language)
{
    const std::vector<std::string> english = testsupport::PlatformScreenWords::Texts("en");
    std::set<std::string> shared;
    for (const std::string& text : testsupport::PlatformScreenWords::Texts(language))
        if (std::find(english.begin(), english.end(), text) != english.end())
            shared.insert(text);
    return shared;
}

std::string Describe(const ShownWord& word)
{
    return "\"" + word.text + "\" (" + word.setFile + " " + std::to_string(word.index) + ")";
}

// What the newest frame drew, read back, and what it shows in the language.
class LanguageFrame {
  public:
    LanguageFrame(MainRoadApp& road, const std::string& language)
        : m_language(language), m_englishOnly(testsupport::SampleTexts::EnglishOnlyWords(language)),
          m_drawn(testsupport::DrawnSymbols::OfNextFrame(road)), m_words(testsupport::FrameWords::Read(m_drawn))
    {
    }

    // Every word on the sheets and every text reads in the language, whole.
    void ExpectInTheLanguage() const
    {
        for (const ShownWord& word : m_words) {
            if (word.number)
                continue;
            ExpectNoEnglishWord(word.text, Describe(word));
            // The system font's texts have their letters checked below.
            if (!word.drawnText)
                for (char32_t letter : testsupport::LabelFont::Letters(word.text))
                    EXPECT_TRUE(testsupport::LabelFont::Has(letter))
                        << Describe(word) << " has a letter the sheet lacks";
            EXPECT_TRUE(Inside(word.rect, word.symbolRect)) << Describe(word) << " is cut by its box";
        }
        for (const DrawnSymbol& symbol : m_drawn)
            ExpectWordKept(symbol);
        for (const std::string& text : StringManager::GetInstance()->GetTexts()) {
            ExpectNoEnglishWord(text, "the text \"" + text + "\"");
            for (unsigned int letter : CodePoints(text))
                EXPECT_TRUE(TextFontDraws(letter)) << "the text \"" << text << "\" has a letter (U+" << std::hex
                                                   << letter << std::dec << ") the font lacks";
        }
        for (const std::string& text : testsupport::OverlayTexts::Shown()) {
            if (m_sharedNames.count(text))
                continue;
            ExpectNoEnglishWord(text, "the view layer's \"" + text + "\"");
            ExpectNoEnglishWord(text, "the view layer's \"" + text + "\"", m_platformEnglishOnly);
        }
        ExpectNoMessageLineOnAButton();
    }

    // No number stands over the letters of a sheet's word: a level drawn over its plate's word reads as part of it
    // ("NIVEA1"), however few of its strokes it hides.
    void ExpectNumbersClearOfWords() const
    {
        for (const ShownWord& number : m_words) {
            if (!number.number || number.behindLayer > 0)
                continue;
            for (const ShownWord& word : m_words)
                if (!word.number && !word.drawnText && word.behindLayer == 0 && Overlap(number.rect, word.rect))
                    ADD_FAILURE() << Describe(number) << " stands over " << Describe(word);
        }
    }

    // The words of the set's symbols stand whole in the area, none cut by its edge.
    void ExpectWholeIn(const std::string& setFile, const VtRect& area) const
    {
        for (const ShownWord& word : m_words)
            if (word.setFile == setFile)
                EXPECT_TRUE(Inside(word.rect, area)) << Describe(word) << " stands out of " << area.x << "," << area.y
                                                     << " " << area.width << "x" << area.height;
    }

  private:
    // A message box's text stands above its buttons: none of its letters lies on a button's face, drawn over or
    // under it.
    void ExpectNoMessageLineOnAButton() const
    {
        const int handle = MainRoadApp::NewestPopup(kPopupMessageBox);
        const auto* box =
            handle == -1 ? nullptr : PopupManager::GetInstance()->FindPopupAs<PopupWindow>(handle, kPopupMessageBox);
        if (!box)
            return;
        for (const DrawnSymbol& symbol : m_drawn) {
            if (symbol.text.empty() || symbol.text != box->GetText())
                continue;
            for (int id : box->GetButtonIds()) {
                const VtRect face = FaceOf(box->GetButton(id)->GetRect());
                const auto onButton = std::count_if(symbol.textInk.begin(), symbol.textInk.end(),
                                                    [&face](const VtPoint& ink) { return Inside(ink, face); });
                EXPECT_EQ(0, onButton) << "the message \"" << symbol.text << "\" has a line on its button " << id
                                       << " at " << face.x << "," << face.y << " " << face.width << "x" << face.height;
            }
        }
    }

    // The picture a button shows: the one drawn over its middle, at most twice its size; its own
    // rectangle when the frame drew none.
    VtRect FaceOf(const VtRect& button) const
    {
        const VtPoint middle = VtPoint::Make(button.x + button.width / 2, button.y + button.height / 2);
        for (const DrawnSymbol& symbol : m_drawn) {
            const double area = symbol.rect.width * symbol.rect.height;
            if (symbol.text.empty() && Inside(middle, symbol.rect) && area <= 2 * button.width * button.height)
                return symbol.rect;
        }
        return button;
    }

    // A player's name is the player's own, in no language.
    void ExpectNoEnglishWord(const std::string& text, const std::string& what) const
    {
        ExpectNoEnglishWord(text, what, m_englishOnly);
    }

    void ExpectNoEnglishWord(const std::string& text, const std::string& what,
                             const std::set<std::string>& englishOnly) const
    {
        if (m_playerNames.count(text))
            return;
        for (const std::string& word : LowerCaseWords(text))
            EXPECT_EQ(0u, englishOnly.count(word)) << what << " shows the English \"" << word << "\"";
    }

    // A box whose English label fits shows the language's word too: none was left out for want of room.
    void ExpectWordKept(const DrawnSymbol& symbol) const
    {
        if (symbol.setFile.empty() || !symbol.label.empty() || symbol.source.width <= 0)
            return;
        const std::string english =
            SheetLabeller::LabelOf(symbol.setFile, symbol.index, static_cast<int>(symbol.source.width),
                                   static_cast<int>(symbol.source.height));
        EXPECT_TRUE(english.empty() || m_language == "en")
            << symbol.setFile << " " << symbol.index << " shows \"" << english
            << "\" in English but no word in the language's sheet " << symbol.picture;
    }

    std::string m_language;
    std::set<std::string> m_englishOnly;
    std::set<std::string> m_playerNames = LobbyScreens::PlayerNames();
    // The English words of the screens over the game, and the names they show the same in every language
    // ("Game Center").
    std::set<std::string> m_platformEnglishOnly = PlatformEnglishOnly(m_language);
    std::set<std::string> m_sharedNames = SharedPlatformNames(m_language);
    std::vector<DrawnSymbol> m_drawn;
    std::vector<ShownWord> m_words;
};

constexpr int kGuestButton = 1;

// The start screen's log-in buttons, at whichever step: a guest signed in before the game started again waits on
// them too.
bool StartButtonsShown()
{
    return LobbyRoad::StartScreen() && LobbyRoad::StartScreen()->AreLoginButtonsShown();
}

// The start screen's question to a guest, taking touches.
bool GuestPromptShown()
{
    const int prompt = MainRoadApp::NewestPopup(kPopupMessageBox);
    return LobbyRoad::StartScreen() && prompt != -1 && testsupport::PopupInspector::TakesTouches(prompt);
}

template <typename Layer> Layer* LobbyLayer()
{
    SceneLobby* lobby = LobbyRoad::Lobby();
    return lobby ? dynamic_cast<Layer*>(lobby->GetLayer()) : nullptr;
}

class LanguageWalk : public ::testing::TestWithParam<Language> {
  protected:
    LanguageWalk()
        : m_road(
              GEN_SAMPLE_BUNDLE_PATH, [](MainRoadApp&) {}, MainRoadApp::kWindowScale,
              testsupport::LaunchedApp::Pace::Stepped, MainRoadApp::kWindowWidth, MainRoadApp::kWindowHeight)
    {
    }

    // Launches the game on a device in the language (the launch gives the process fresh settings).
    void Launch()
    {
        std::string error;
        ASSERT_TRUE(m_road.Launch(&error)) << error;
        port::Settings::Set("language", GetParam().code);
        port::Settings::Set("locale", GetParam().locale);
    }

    // The event popup the lobby opens at each log-in, its page loaded, read in the language and closed.
    void LookAtTheEventPopup(const std::string& name)
    {
        ASSERT_TRUE(m_road.RunUntil(
            [] {
                const CVPopupView* popup = LobbyRoad::LobbyNotice();
                return popup && popup->btnClose_() && !popup->btnClose_()->IsHidden();
            },
            kScreenFrames))
            << "the event popup";
        Look(name);
        ASSERT_NO_FATAL_FAILURE(LobbyRoad::CloseTheLobbyNotice(m_road));
    }

    // Reads the frame shown now in the language and pictures it; the words of the lesson's sheet, when `lesson`, stand
    // whole over the field, above the deck bar's strip, where holding walks the hero.
    void Look(const std::string& name, bool lesson = false)
    {
        SCOPED_TRACE(name);
        LanguageFrame frame(m_road, GetParam().code);
        frame.ExpectInTheLanguage();
        frame.ExpectNumbersClearOfWords();
        if (lesson) {
            const VtRect screen = VtDevice_GetScreenRect();
            frame.ExpectWholeIn("in_tutorial.vt", VtRect::Make(0, 0, screen.width, screen.height - kDeckStripHeight));
        }
        char picture[64];
        std::snprintf(picture, sizeof picture, "%02d-%s.png", ++m_count, name.c_str());
        EXPECT_TRUE(m_road.Screenshot(picture)) << picture;
    }

    // A person's tap on the home screen's entry, once no request runs (a wait indicator takes every tap).
    void TapEntry(int entry)
    {
        ASSERT_TRUE(m_road.RunUntil(LobbyRoad::NothingInFlight, kScreenFrames)) << "requests before the tap";
        const LobbyMenuEntry& e = LobbyRoad::HomeScreen()->GetEntry(entry);
        m_road.Tap(e.x + e.width / 2, e.y + e.height / 2);
    }

    void TapButton(const ButtonObject* button)
    {
        ASSERT_NE(nullptr, button);
        m_road.TapCentre(button->HitRect());
    }

    // A new guest who has played the first lesson, in the language picked at the first launch, on the home screen.
    void EnterAsNewGuest(int languageButton)
    {
        ASSERT_NO_FATAL_FAILURE(LobbyRoad::AnswerPopup(m_road, kPopupLanguage, languageButton));
        m_road.GuestHasPlayedTheFirstLesson();
        ASSERT_TRUE(m_road.RunUntil(LobbyRoad::LogInButtonsShown, LobbyRoad::kStartupFrames))
            << LobbyRoad::StartupState();
        ASSERT_NO_FATAL_FAILURE(LobbyRoad::TapTheGuestButton(m_road));
        ASSERT_NO_FATAL_FAILURE(LobbyRoad::ConfirmTheGuestPrompt(m_road));
        // A guest who begins in English on the device sees the game in English until the switch.
        if (languageButton == GetParam().button)
            ASSERT_NO_FATAL_FAILURE(LookAtTheEventPopup("event popup"));
        else
            ASSERT_NO_FATAL_FAILURE(LobbyRoad::CloseTheLobbyNotice(m_road));
        ASSERT_TRUE(m_road.RunUntil(LobbyScreens::HomeShown, kScreenFrames)) << "the home screen";
    }

    // A guest in English picks the language from the options' language button: the game starts again in it,
    // signed in as that guest, and shows the start screen; the guest's tap on its guest button leads into the lobby.
    void SwitchFromTheOptions(int languageButton)
    {
        ASSERT_NO_FATAL_FAILURE(EnterAsNewGuest(PopupLanguage::kEnglishButton));
        ScreenStack stack(m_road);
        ASSERT_NO_FATAL_FAILURE(stack.Reach(LobbyScreens::Home()));
        ASSERT_NO_FATAL_FAILURE(stack.Reach(LobbyScreens::Named(LobbyScreens::All(), "options")));
        ASSERT_NO_FATAL_FAILURE(TapButton(LobbyLayer<SceneLobbyLayerOption>()->GetLanguageButton()));
        ASSERT_NO_FATAL_FAILURE(LobbyRoad::AnswerPopup(m_road, kPopupLanguage, languageButton));
        ASSERT_TRUE(m_road.RunUntil(StartButtonsShown, LobbyRoad::kStartupFrames))
            << "the start screen after the switch; " << LobbyRoad::StartupState();
        m_road.Refreshes(LobbyRoad::kPatchHoldRefreshes);
        Look("start screen after the switch");
        m_road.TapCentre(LobbyRoad::StartScreen()->GetLoginButtonRect(kGuestButton));
        ASSERT_TRUE(
            m_road.RunUntil([] { return LobbyScreens::HomeShown() || LobbyRoad::LobbyNotice() || GuestPromptShown(); },
                            LobbyRoad::kStartupFrames))
            << "the lobby after the switch; " << LobbyRoad::StartupState();
        if (GuestPromptShown())
            ASSERT_NO_FATAL_FAILURE(LobbyRoad::ConfirmTheGuestPrompt(m_road));
        if (!LobbyScreens::HomeShown())
            ASSERT_NO_FATAL_FAILURE(LookAtTheEventPopup("event popup after the switch"));
        ASSERT_TRUE(m_road.RunUntil(LobbyScreens::HomeShown, kScreenFrames)) << "the home screen after the switch";
        m_road.Refreshes(LobbyRoad::kOpeningRefreshes);
        Look("lobby after the switch");
    }

    MainRoadApp m_road;
    int m_count = 0;
};

SceneGame* Battle()
{
    return dynamic_cast<SceneGame*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

const IngameTutorial_Stage1* FirstLesson()
{
    return Battle() ? dynamic_cast<const IngameTutorial_Stage1*>(Battle()->GetTutorial()) : nullptr;
}

bool LessonAt(int step)
{
    return FirstLesson() && FirstLesson()->GetStep() == step;
}

// The home screen with nothing over it, not fading.
bool HomeShown()
{
    return LobbyRoad::HomeScreen() && PopupManager::GetInstance()->GetCount() == 0 &&
           LobbyRoad::Lobby()->GetFadeAmount() == 0.0f;
}

SceneLobbyLayerShop* ShopScreen()
{
    return LobbyLayer<SceneLobbyLayerShop>();
}

// The shop's category grid, its opening run, with no category page over it.
bool ShopGridShown()
{
    SceneLobbyLayerShop* shop = ShopScreen();
    return shop && shop->GetState() == SceneLobbyLayerShop::kIdle && shop->GetIntro().GetX() > 0.0f &&
           !shop->GetIntro().IsActive() && !shop->GetItemShop() && PopupManager::GetInstance()->GetCount() == 0;
}

bool ItemShopShown()
{
    SceneLobbyLayerShop* shop = ShopScreen();
    EquipmentShop* page = shop && shop->GetItemShop() ? shop->GetItemShop()->GetPage() : nullptr;
    return page && page->IsReady() && !shop->GetItemShop()->GetFade().IsActive();
}

SceneResult* Result()
{
    return dynamic_cast<SceneResult*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

bool ResultIdle()
{
    return Result() && Result()->GetPresentState() == SceneResult::kInteractive && Result()->AreButtonsReady() &&
           Result()->GetNextButton() && PopupManager::GetInstance()->GetCount() == 0;
}

// The lesson as a person plays it: the hero walks where the hand points, right, back left and on, and the army,
// summoned again and again, takes the enemy base until the battle hands over to its result. `look` reads the
// screen as the first walk and the walk on to the enemy base begin.
bool PlayTheLesson(MainRoadApp& road, const std::function<void(const std::string&)>& look)
{
    constexpr int kMostRounds = 40;
    constexpr int kSlots = 4;
    constexpr int kSummonEveryRefreshes = 72;
    constexpr int kSummonsPerRound = 8;
    const VtRect screen = VtDevice_GetScreenRect();
    const double upper = (screen.height - kDeckStripHeight) / 2;
    auto walk = [&](bool right, int step) {
        return road.Hold(
            screen.width * (right ? 0.75 : 0.25), upper, [step] { return !LessonAt(step); }, kScreenFrames);
    };
    look("lesson, first walk");
    if (!walk(true, IngameTutorial_Stage1::kMoveRight) || !walk(false, IngameTutorial_Stage1::kMoveLeft))
        return false;
    bool walkOnSeen = false;
    const BattleDeckBar bar;
    for (int round = 0; round < kMostRounds && Battle(); ++round) {
        for (int summon = 0; summon < kSummonsPerRound && Battle(); ++summon) {
            for (int slot = 0; slot < kSlots && Battle(); ++slot)
                road.Tap(bar.GetSlot(slot).GetCentre().x, bar.GetSlot(slot).GetCentre().y);
            road.Refreshes(kSummonEveryRefreshes);
        }
        // The hero leads the army on to the enemy base.
        for (int step : {IngameTutorial_Stage1::kAdvance, IngameTutorial_Stage1::kDestroyBase}) {
            if (!LessonAt(step))
                continue;
            if (step == IngameTutorial_Stage1::kAdvance && !walkOnSeen) {
                look("lesson, walk on");
                walkOnSeen = true;
            }
            walk(true, step);
        }
    }
    return Battle() == nullptr;
}

TEST_P(LanguageWalk, EveryScreenShowsTheLanguagesWords)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(LobbyRoad::AnswerPopup(m_road, kPopupLanguage, GetParam().button));
    ASSERT_TRUE(m_road.RunUntil(LobbyRoad::LogInButtonsShown, LobbyRoad::kStartupFrames)) << LobbyRoad::StartupState();
    m_road.Refreshes(LobbyRoad::kPatchHoldRefreshes);
    Look("start screen");
    ASSERT_NO_FATAL_FAILURE(LobbyRoad::TapTheGuestButton(m_road));
    m_road.Refreshes(LobbyRoad::kOpeningRefreshes);
    Look("guest question");
    ASSERT_TRUE(m_road.AnswerPopup(MainRoadApp::NewestPopup(kPopupMessageBox), SceneUpdate::kOkButton));

    ASSERT_TRUE(m_road.RunUntil([] { return LessonAt(IngameTutorial_Stage1::kIntro); }, LobbyRoad::kStartupFrames))
        << "the opening, then the lesson's first panel";
    m_road.Refreshes(LobbyRoad::kOpeningRefreshes);
    Look("lesson");
    ASSERT_TRUE(m_road.RunUntil([] { return LessonAt(IngameTutorial_Stage1::kMoveRight); }, kScreenFrames))
        << "the lesson's first move";
    ASSERT_TRUE(PlayTheLesson(m_road, [this](const std::string& name) { Look(name, true); }))
        << "the lesson did not end: step " << (FirstLesson() ? FirstLesson()->GetStep() : -2);
    ASSERT_TRUE(m_road.RunUntil(ResultIdle, kScreenFrames)) << "the lesson's result";
    m_road.Refreshes(LobbyRoad::kStampShakeRefreshes);
    Look("result");
    ASSERT_NO_FATAL_FAILURE(TapButton(Result()->GetNextButton()));
    ASSERT_TRUE(m_road.RunUntil([] { return HomeShown() || LobbyRoad::LobbyNotice(); }, kScreenFrames)) << "the lobby";
    if (LobbyRoad::LobbyNotice())
        ASSERT_NO_FATAL_FAILURE(LookAtTheEventPopup("event popup"));
    ASSERT_TRUE(m_road.RunUntil(HomeShown, kScreenFrames)) << "the home screen";
    m_road.Refreshes(LobbyRoad::kOpeningRefreshes);
    Look("lobby");

    ASSERT_NO_FATAL_FAILURE(TapEntry(Home::kOptions));
    ASSERT_TRUE(m_road.RunUntil([] { return LobbyLayer<SceneLobbyLayerOption>() != nullptr; }, kScreenFrames))
        << "the options";
    m_road.Refreshes(LobbyRoad::kOpeningRefreshes);
    Look("options");
    ASSERT_NO_FATAL_FAILURE(TapButton(LobbyLayer<SceneLobbyLayerOption>()->GetBack()));
    ASSERT_TRUE(m_road.RunUntil(HomeShown, kScreenFrames)) << "the options left by their back button";
    m_road.Refreshes(LobbyRoad::kOpeningRefreshes);

    ASSERT_NO_FATAL_FAILURE(TapEntry(Home::kShop));
    ASSERT_TRUE(m_road.RunUntil(ShopGridShown, kScreenFrames)) << "the shop";
    Look("shop");
    ASSERT_NO_FATAL_FAILURE(TapButton(ShopScreen()->GetCategoryButton(SceneLobbyLayerShop::kItemShop)));
    ASSERT_TRUE(m_road.RunUntil(ItemShopShown, kScreenFrames)) << "the item shop";
    m_road.Refreshes(LobbyRoad::kOpeningRefreshes);
    Look("item shop");
}

TEST_P(LanguageWalk, EveryLobbyScreenShowsTheLanguagesWords)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    if (GetParam().fromTheOptions)
        ASSERT_NO_FATAL_FAILURE(SwitchFromTheOptions(GetParam().button));
    else
        ASSERT_NO_FATAL_FAILURE(EnterAsNewGuest(GetParam().button));
    ScreenStack stack(m_road);
    ASSERT_NO_FATAL_FAILURE(stack.Reach(LobbyScreens::Home()));
    const std::vector<WalkedScreen> screens = LobbyScreens::All();
    for (const WalkedScreen& screen : screens) {
        ASSERT_NO_FATAL_FAILURE(stack.Reach(screen)) << screen.name;
        Look(screen.name);
    }
    ASSERT_NO_FATAL_FAILURE(stack.LeaveUpTo("home"));
    ASSERT_NO_FATAL_FAILURE(NextStageRoad::Play(
        m_road, stack, screens,
        [this](const std::string& name, const std::vector<testsupport::ScreenControl>&) { Look(name); }));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWalk,
                         ::testing::Values(Language{"fr", "fr_FR", PopupLanguage::kFrenchButton, false},
                                           Language{"de", "de_DE", PopupLanguage::kGermanButton, true},
                                           Language{"it", "it_IT", PopupLanguage::kItalianButton, false}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.code); });

} // namespace
