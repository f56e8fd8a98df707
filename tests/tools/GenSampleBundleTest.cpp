/*
 * Runs the sample bundle generator and checks what it writes by loading it through the game's own
 * managers, drawing it into a test screen and reading the pixels or words back. Tests on the
 * fixture start with the bundle written and the tables loaded; the others write their own bundle
 * first. Later checks compare the drawn sheets with the tools' own captions, labels and names, in
 * each offered language. Much of the state sits in singletons, such as the language index and the
 * loaded texts, so tests set it before they load or draw.
 */
#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/ios/VtTexturePixels.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/sprite/VtSpriteNAnimation.h"
#include "engine/sprite/VtSpriteNFrame.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/battle/hud/BattleDeckSlot.h"
#include "game/battle/hud/TargetClock.h"
#include "game/foundation/managers/StoryManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/text/ScriptFile.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/lobby/screens/SceneLobbyLayerOption.h"
#include "game/popups/PopupLanguage.h"
#include "game/popups/web/PopupWebView.h"
#include "game/social/hub/PopupSocial.h"
#include "game/startup/CutScene.h"
#include "port/core/Paths.h"
#include "port/core/Settings.h"
#include "port/graphics/PngReader.h"
#include "port/plist/ResourceBundle.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/TextMeasure.h"
#include "sdk/core/CVConfiguration.h"
#include "tests/support/app/FrameClock.h"
#include "tests/support/app/SampleBundle.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/PopupTestEnvironment.h"
#include "tests/support/app/testbeds/SpriteTestEnvironment.h"
#include "tests/support/render/DrawnSymbols.h"
#include "tests/support/render/FrameWords.h"
#include "tests/support/render/GlDrawTap.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/scripts/ScriptXml.h"
#include "tests/support/sdk/SdkBundleFixture.h"
#include "tests/support/sprites/BattleSprites.h"
#include "tests/support/sprites/CinemaSpriteFixtures.h"
#include "tests/support/sprites/LabelFont.h"
#include "tests/support/sprites/LanguageSheets.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/ShopSpriteFixtures.h"
#include "tests/support/sprites/SocialSpriteFixtures.h"
#include "tests/support/sprites/StageSelectSpriteFixtures.h"
#include "tests/support/sprites/TerrainImageFixtures.h"
#include "tests/support/sprites/UiSpriteFixtures.h"
#include "tests/support/tables/SampleTexts.h"
#include "tools/gen_sample_bundle/SetFile.h"
#include "tools/gen_sample_bundle/SheetLabeller.h"
#include "tools/gen_sample_bundle/SymbolCaptions.h"
#include "tools/gen_sample_bundle/SymbolNames.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <utility>

namespace {

using testsupport::BattleSprites;
using testsupport::InkRow;
using testsupport::StageSelectSpriteFixtures;
using testsupport::TerrainImageFixtures;

// `options` go before the folder, as given (the tests' own words, no quoting needed).
int RunTool(const std::string& folder, const std::string& options = "")
{
    // The options stay outside the quotes so that the shell splits them into words, and the folder
    // comes last. All output is dropped: callers judge by the returned value, which is a raw wait
    // status and needs WEXITSTATUS to give the exit code.
    const std::string command =
        std::string("'") + GEN_SAMPLE_BUNDLE_PATH + "' " + options + " '" + folder + "' > /dev/null 2>&1";
    return std::system(command.c_str());
}

constexpr int kLotterySet = 182;

// A fresh sample bundle in a sprite test environment, its tables loaded.
class GeneratedSampleBundle : public ::testing::Test {
  protected:
    // The bundle has to be there before the tables load. If writing it fails, the assertion ends
    // SetUp and gtest leaves out the test body, so no test runs on half a bundle.
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, m_env.Bundle()));
        GameDataTable::GetInstance()->Initialize();
    }

    // Built before SetUp runs, so its bundle folder is known when the generator is called.
    testsupport::SpriteTestEnvironment m_env;
};

TEST_F(GeneratedSampleBundle, WritesALogoTheLogoSceneDraws)
{
    SpriteDataManager* logo = SpriteDataManagerAtlas::GetInstance()->Get(kSheetLogo);
    ASSERT_NE(nullptr, logo);
    ASSERT_NE(nullptr, logo->GetAnimation(0));

    // A white ground lets the two pixels below tell the logo from bare screen: a pixel counts as
    // white when all three channels are over 250, which leaves room for rounding.
    Vtgraphic_Clear(1, 1, 1);
    EXPECT_EQ(0, logo->DrawAnimation(0, 0.5, 0, 400, 240, 0, 0, 0, 0.8, 0.8, 1, 0));
    const testsupport::Rgba middle = m_env.Gl().LogicalPixelAt(400, 240);
    EXPECT_FALSE(middle.r > 250 && middle.g > 250 && middle.b > 250) << "the logo covers the middle";
    // The corner must stay white, so the logo is a picture on the screen and not a fill of the
    // whole of it.
    const testsupport::Rgba corner = m_env.Gl().LogicalPixelAt(5, 5);
    EXPECT_TRUE(corner.r > 250 && corner.g > 250 && corner.b > 250);
}

TEST_F(GeneratedSampleBundle, WritesTheBattleSetsUnderTheirSpriteIds)
{
    for (int id : {BattleSprites::kCharacterSet, BattleSprites::kUnitSet, BattleSprites::kEffectSet,
                   BattleSprites::kHitEffectSet, BattleSprites::kBaseSet, BattleSprites::kFirstBackgroundSet,
                   BattleSprites::kFirstBackgroundSet + 3, BattleSprites::kPropSet}) {
        SpriteDataManager* set = SpriteDataManagerAtlas::GetInstance()->Get(id);
        ASSERT_NE(nullptr, set) << id;
        // The last animation must exist and the one after it must not, which pins the end of the
        // set. A set written one animation too long or too short fails.
        const int last = BattleSprites::AnimationCount(id) - 1;
        ASSERT_NE(nullptr, set->GetAnimation(last)) << id;
        EXPECT_EQ(BattleSprites::kDefaultLength, set->GetAnimation(last)->totalDuration) << id;
        EXPECT_EQ(nullptr, set->GetAnimation(last + 1)) << id;
    }
    // The terrain pictures belong to no set and are asked for by file name, a few numbers of each
    // kind.
    VtGraphicResourceManager2D& textures = VtGraphic2D::GetInstance()->ResourceManager();
    for (const std::string& name : {TerrainImageFixtures::GroundName(0), TerrainImageFixtures::GroundName(3),
                                    TerrainImageFixtures::WaterName(1), TerrainImageFixtures::WaterName(10)})
        EXPECT_NE(nullptr, textures.Image_Load(name.c_str())) << name;
}

TEST(GenSampleBundle, WritesThePopupResourcesWithEveryTextAndImage)
{
    testsupport::TestRoots roots;
    // The language is set before the bundle is opened, because the texts a resource bundle gives
    // depend on it. The loop at the end changes it again.
    port::Settings::Set("language", "en");
    ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, port::Paths::Bundle()));
    std::shared_ptr<port::ResourceBundle> bundle = port::ResourceBundle::Named("CVPopupResources");
    ASSERT_NE(nullptr, bundle);
    for (const char* key :
         {"CVPopupClose", "CVPopupNotShowToday", "CVPopupNetworkError", "CVPopupDialogDownloadGameMessage",
          "CVPopupDialogDownloadGameNegativeText", "CVPopupDialogDownloadGamePositiveText",
          "CVPopupDialogStartGameMessage", "CVPopupDialogStartGameNegativeText", "CVPopupDialogStartGamePositiveText",
          "CVPopupNoticeTitle"})
        EXPECT_FALSE(bundle->Text(key).empty()) << key;
    struct Picture {
        std::string name;
        int width, height;
    };
    // Names and sizes in pixels. Some names go without an extension and have to be found like that
    // as well.
    std::vector<Picture> pictures = {{"top_bar.png", 800, 45},          {"modal_close_default.png", 45, 45},
                                     {"modal_close_touch.png", 45, 45}, {"modal_back_default.png", 45, 45},
                                     {"modal_back_touch.png", 45, 45},  {"ImageIconNotShow", 100, 80}};
    // Both skins carry the same five pictures under their own prefix, which brings the list to 6 +
    // 2 * 5 = 16.
    for (const char* style : {"b_", "w_"}) {
        const std::string prefix = style;
        for (const Picture& styled :
             {Picture{"bottom_bar.png", 720, 45}, Picture{"close_default.png", 124, 66},
              Picture{"close_touch.png", 124, 66}, Picture{"check_off.png", 32, 33}, Picture{"check_on", 32, 33}})
            pictures.push_back({prefix + styled.name, styled.width, styled.height});
    }
    for (const Picture& picture : pictures) {
        std::shared_ptr<const port::ui::Image> image =
            port::ui::Image::Named("CVPopupResources.bundle/images/" + picture.name);
        ASSERT_NE(nullptr, image) << picture.name;
        EXPECT_EQ(picture.width, image->Width()) << picture.name;
        EXPECT_EQ(picture.height, image->Height()) << picture.name;
    }
    // The notice view draws the close caption into the close images, 25 pixels high where 30
    // would take more than half the width: the whole word fits.
    const std::shared_ptr<const port::ui::Image> close =
        port::ui::Image::Named("CVPopupResources.bundle/images/b_close_default.png");
    ASSERT_NE(nullptr, close);
    // Measures with the same font size the note above gives, 25, against the picture's real width,
    // so a longer caption or a narrower picture is noticed here.
    EXPECT_LE(port::ui::TextMeasure::LineSize(bundle->Text("CVPopupClose"), port::ui::Font::System(25)).width,
              close->Width());
    // A device in another language the game offers reads every text in its own words, and its close caption fits too.
    for (const char* language : {"fr", "de", "it"}) {
        // Opens the resources anew under each language and holds them against the English ones
        // opened above. A text that equals the English one counts as not translated.
        port::Settings::Set("language", language);
        std::shared_ptr<port::ResourceBundle> translated = port::ResourceBundle::Named("CVPopupResources");
        ASSERT_NE(nullptr, translated) << language;
        for (const char* key : {"CVPopupClose", "CVPopupNotShowToday", "CVPopupNetworkError", "CVPopupNoticeTitle"})
            EXPECT_NE(bundle->Text(key), translated->Text(key)) << language << " " << key;
        EXPECT_LE(port::ui::TextMeasure::LineSize(translated->Text("CVPopupClose"), port::ui::Font::System(25)).width,
                  close->Width())
            << language;
    }
}

TEST(GenSampleBundle, WritesTheBannerResourcesForBothSkins)
{
    testsupport::TestRoots roots;
    ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, port::Paths::Bundle()));
    std::shared_ptr<port::ResourceBundle> bundle = port::ResourceBundle::Named("BannerResource");
    ASSERT_NE(nullptr, bundle);
    for (const char* key :
         {"CVBannerNetworkError", "CVBannerDialogDownloadGameMessage", "CVBannerDialogDownloadGameNegativeText",
          "CVBannerDialogDownloadGamePositiveText", "CVBannerDialogStartGameMessage",
          "CVBannerDialogStartGameNegativeText", "CVBannerDialogStartGamePositiveText"})
        EXPECT_FALSE(bundle->Text(key).empty()) << key;
    // This picture lies at the top of the bundle, while the skins' pictures lie under "images/".
    EXPECT_NE(nullptr, port::ui::Image::Named("BannerResource.bundle/exit.png"));
    // Nine pictures for each of two skins, so a skin that lacks one is named in the failure.
    for (const char* skin : {"b_", "w_"})
        for (const char* name :
             {"bookmark_up", "bookmark_up_show", "bookmark_down", "bookmark_down_show", "bookmark_left",
              "bookmark_right", "bookmark_right_show", "banner_bg_bottom", "banner_bg_top"})
            EXPECT_NE(nullptr,
                      port::ui::Image::Named(std::string("BannerResource.bundle/images/") + skin + name + ".png"))
                << skin << name;
}

TEST(GenSampleBundle, WritesTheAchievementAndCouponResources)
{
    testsupport::TestRoots roots;
    ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, port::Paths::Bundle()));
    std::shared_ptr<port::ResourceBundle> achievement = port::ResourceBundle::Named("CVAchievementResources");
    ASSERT_NE(nullptr, achievement);
    for (const char* key :
         {"achievement_dialog_network_error", "achievement_dialog_downloadgame_message",
          "achievement_dialog_downloadgame_negative_button_text",
          "achievement_dialog_downloadgame_positive_button_text", "achievement_dialog_startgame_message",
          "achievement_dialog_startgame_negative_button_text", "achievement_dialog_startgame_positive_button_text"})
        EXPECT_FALSE(achievement->Text(key).empty()) << key;
    ASSERT_NE(nullptr, port::ResourceBundle::Named("CVCouponResources"));
    // The two bundles share the names of their five bar and button pictures, but each needs its
    // own copies.
    for (const char* folder : {"CVAchievementResources.bundle/images/", "CVCouponResources.bundle/images/"})
        for (const char* name : {"top_bar.png", "modal_close_default.png", "modal_close_touch.png",
                                 "modal_back_default.png", "modal_back_touch.png"})
            EXPECT_NE(nullptr, port::ui::Image::Named(std::string(folder) + name)) << folder << name;
}

TEST_F(GeneratedSampleBundle, WritesTheLobbySetsUnderTheirSpriteIds)
{
    using testsupport::LobbySpriteFixtures;
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    for (int id : {LobbySpriteFixtures::kCampSet, LobbySpriteFixtures::kSecondCampSet}) {
        ASSERT_NE(nullptr, atlas->Get(id)) << id;
        // Asking for the last animation shows that the set reaches its full count without going
        // through all of it; the menu's symbols and frames below are checked the same way.
        EXPECT_NE(nullptr, atlas->Get(id)->GetAnimation(LobbySpriteFixtures::kCampAnimations - 1)) << id;
    }
    SpriteDataManager* menu = atlas->Get(LobbySpriteFixtures::kMenuSet);
    ASSERT_NE(nullptr, menu);
    EXPECT_NE(nullptr, menu->GetSymbol(LobbySpriteFixtures::kMenuSymbols - 1));
    EXPECT_NE(nullptr, menu->GetFrame(LobbySpriteFixtures::kMenuFrames - 1));
    SpriteDataManager* interface = atlas->Get(LobbySpriteFixtures::kInterfaceSet);
    ASSERT_NE(nullptr, interface);
    EXPECT_NE(nullptr, interface->GetAnimation(LobbySpriteFixtures::kBackAnimation));
    SpriteDataManager* itemPopups = atlas->Get(LobbySpriteFixtures::kItemPopupSet);
    ASSERT_NE(nullptr, itemPopups);
    // The title plate is put together from three layers, so a plate written as a single box would
    // fail.
    EXPECT_EQ(3u, itemPopups->GetFrame(LobbySpriteFixtures::kTitlePlate)->layers.size());
    EXPECT_EQ(LobbySpriteFixtures::ItemPopupFrame(0).width, itemPopups->GetFrameRect(0).width);
    EXPECT_NE(nullptr, itemPopups->GetAnimation(LobbySpriteFixtures::kWheelAnimations - 1));
}

TEST_F(GeneratedSampleBundle, WritesTheSocialHubSetsAndKeepsTheInterfaceOnes)
{
    using testsupport::SocialSpriteFixtures;
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    SpriteDataManager* sheet = atlas->Get(187);
    ASSERT_NE(nullptr, sheet);
    // Index count - 1 again, this time because the sheet has an animation for each of its symbols.
    EXPECT_NE(nullptr, sheet->GetAnimation(SocialSpriteFixtures::kSheetSymbols - 1));
    EXPECT_EQ(SocialSpriteFixtures::kRowHeight, sheet->GetFrameRect(12).height);
    ASSERT_NE(nullptr, atlas->Get(189));
    EXPECT_NE(nullptr, atlas->Get(189)->GetAnimation(SocialSpriteFixtures::kSmallSetSymbols - 1));
    // The currency bar's back button, 70 wide, not a plain 30 x 30 box.
    ASSERT_NE(nullptr, atlas->Get(185));
    EXPECT_EQ(70, atlas->Get(185)->GetFrameRect(3).width);
}

// One sheet 166 serves the currency shop and the cinema list.
TEST_F(GeneratedSampleBundle, WritesTheShopSheetHoldingTheCinemaBoxes)
{
    using testsupport::ShopSpriteFixtures;
    SpriteDataManager* sheet = SpriteDataManagerAtlas::GetInstance()->Get(ShopSpriteFixtures::kSet);
    ASSERT_NE(nullptr, sheet);
    // The expected sizes come from the fixture that describes the shop's boxes, and the last one
    // from the cinema's fixture, so both users of the sheet are held to one file.
    EXPECT_EQ(ShopSpriteFixtures::BoxOf(ShopSpriteFixtures::kRow).width,
              sheet->GetFrameRect(ShopSpriteFixtures::kRow).width);
    EXPECT_EQ(ShopSpriteFixtures::BoxOf(ShopSpriteFixtures::kPrice).height,
              sheet->GetFrameRect(ShopSpriteFixtures::kPrice).height);
    EXPECT_EQ(testsupport::CinemaSpriteFixtures::kCardWidth, sheet->GetFrameRect(66).width);
}

TEST(GenSampleBundle, WritesTheAccountScreensTextsAndSpinner)
{
    testsupport::TestRoots roots;
    ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, roots.Bundle()));
    std::shared_ptr<port::ResourceBundle> bundle = port::ResourceBundle::Named("CVSignResources");
    ASSERT_NE(nullptr, bundle);
    const std::vector<std::string>& keys = testsupport::SdkBundleFixture::SignResourceKeys();
    // The count and the two end keys guard the list itself: a key lost from it would otherwise
    // just go unchecked in the loop.
    ASSERT_EQ(38u, keys.size());
    EXPECT_EQ("CVEmailVerification", keys.front());
    EXPECT_EQ("CVVerificationEmailSent", keys.back());
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(bundle->Text(key).empty());
        EXPECT_NE(key, bundle->Text(key)); // words, not keys
    }
    std::shared_ptr<const port::ui::Image> first;
    for (int frame = 0; frame < testsupport::SdkBundleFixture::kSpinnerFrames; ++frame) {
        SCOPED_TRACE(frame);
        std::shared_ptr<const port::ui::Image> image =
            port::ui::Image::Named("CVSignResources.bundle/" + testsupport::SdkBundleFixture::SpinnerFramePath(frame));
        ASSERT_NE(nullptr, image);
        // Frame 0 sets the size the other frames must have and the pixels they must differ from.
        // Later frames are compared with it and not with each other.
        if (!first)
            first = image;
        EXPECT_EQ(first->Width(), image->Width());
        EXPECT_EQ(first->Height(), image->Height());
        if (frame > 0) {
            EXPECT_NE(first->Pixels(), image->Pixels()); // each frame its own picture
        }
    }
    EXPECT_FALSE(first->IsEmpty());
}

// The sample opening shows its pictures and ends by itself; the ending rolls the credits
// and ends after them.
TEST_F(GeneratedSampleBundle, WritesMoviesThatPlayToTheirEnd)
{
    testsupport::FrameClock clock;
    for (int movie : {CutScene::kOpening, CutScene::kEnding}) {
        SCOPED_TRACE(movie);
        // The scene takes the wanted movie from this static when it is built, so it is set before
        // the constructor runs.
        CutScene::RequestedScene = movie;
        CutScene scene;
        bool drawn = false;
        int frames = 0;
        // The limit of 2000 frames at 0.1 seconds is 200 seconds of movie, so a scene that never
        // ends fails the test instead of hanging it.
        for (; scene.IsRunning() && frames < 2000; ++frames) {
            // The clock moves before the update, so each update sees a tenth of a second gone by.
            clock.Frame(0.1);
            scene.Update();
            Vtgraphic_Clear(1, 1, 1);
            scene.Draw(0);
            const testsupport::Rgba middle = m_env.Gl().LogicalPixelAt(400, 240);
            drawn = drawn || middle.r > 40 || middle.g > 40 || middle.b > 40;
        }
        EXPECT_FALSE(scene.IsRunning());
        EXPECT_TRUE(drawn);
        // At 0.1 seconds a frame, 1200 frames are the 120 seconds of credits, and 50 frames ask at
        // least five seconds of the opening.
        EXPECT_GT(frames, movie == CutScene::kEnding ? 1200 : 50) << "the credits roll for 120 s";
    }
    EXPECT_FALSE(m_env.Log().Contains("CutScene::Read"));
}

// The ending and the credit roll are one file for every language: the ending's caption says no word of the English
// table that another language never uses, and the credits' words are all drawn by the letter font, which has
// no accents.
TEST(GenSampleBundle, TheEndingAndTheCreditsReadInEveryLanguage)
{
    testsupport::TestRoots roots;
    ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, roots.Bundle()));
    // Collects the values of one attribute in file order. The lambda returns a value, so a file
    // that cannot be read is recorded and leads to an empty list, which the callers' assertions
    // then stop on.
    const auto texts = [&roots](const char* file, const char* attribute) {
        std::string script;
        EXPECT_TRUE(testsupport::TestRoots::ReadFile(roots.Bundle() + "/" + file, &script)) << file;
        std::vector<std::string> found;
        // The name must be followed directly by the equals sign, so asking for "TEXT" does not
        // also find "TEXTSCRIPT". Values come back as written in the file, with no entities
        // resolved.
        const std::regex text(std::string(attribute) + "=\"([^\"]*)\"");
        for (std::sregex_iterator match(script.begin(), script.end(), text), end; match != end; ++match)
            found.push_back(match->str(1));
        return found;
    };
    const std::vector<std::string> captions = texts("ending.xml", "TEXTSCRIPT");
    ASSERT_FALSE(captions.empty());
    // Runs of fewer than three letters are left out.
    const std::regex word("[A-Za-z]{3,}");
    for (const std::string& language : {"fr", "de", "it"}) {
        const std::set<std::string> englishOnly = testsupport::SampleTexts::EnglishOnlyWords(language);
        for (const std::string& caption : captions) {
            for (std::sregex_iterator match(caption.begin(), caption.end(), word), end; match != end; ++match) {
                std::string lower = match->str();
                // The English-only words are kept in lower case, so a capital at the start of a
                // caption must not hide a match. The unsigned parameter keeps tolower within the
                // values it accepts.
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                EXPECT_EQ(0u, englishOnly.count(lower)) << language << ": \"" << caption << "\"";
            }
        }
    }
    const std::vector<std::string> credits = texts("credit.xml", "TEXT");
    ASSERT_FALSE(credits.empty());
    // The whole line has to consist of capitals, "&", ".", "!", "?" and spaces; an empty line
    // passes as well.
    for (const std::string& line : credits)
        EXPECT_TRUE(std::regex_match(line, std::regex("[A-Z&.!? ]*"))) << line << " has a letter the font lacks";
}

TEST(GenSampleBundle, RefusesATargetThatIsAFile)
{
    testsupport::SpriteTestEnvironment env;
    // Puts a regular file where the tool would have to make its folder.
    env.WriteBundleFile("taken", "x");
    EXPECT_NE(0, RunTool(env.Bundle() + "/taken"));
}

TEST(GenSampleBundle, WritesTheCustomerSupportTextsAndImages)
{
    testsupport::TestRoots roots;
    ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, roots.Bundle()));
    std::shared_ptr<port::ResourceBundle> bundle = port::ResourceBundle::Named("CVCustomerSupportResources");
    ASSERT_NE(nullptr, bundle);
    for (const char* key : {"CVStringCustomerService", "CVStringClose", "CVStringBack", "CVStringConfirm",
                            "CVStringErrorTitle", "CVStringUnexpectedError"})
        EXPECT_FALSE(bundle->Text(key).empty()) << key;
    for (const char* name : {"ImageMainBackground", "ImageIconQuestionMark", "ImageIconBest", "ImageIconNotShow",
                             "ImageButtonYellowNormal", "ImageButtonYellowHighlighted", "ImageButtonGrayNormal",
                             "ImageButtonGrayHighlighted"})
        EXPECT_NE(nullptr, port::ui::Image::Named(std::string("CVCustomerSupportResources.bundle/images/") + name))
            << name;
}

TEST(GenSampleBundle, WritesTheSdkConfigurationListWithThePublisherUrl)
{
    struct Case {
        const char* options;
        const char* div2Url;
    };
    // The first case gives no option and so pins the default; the second must replace it.
    for (const Case& given : {Case{"", "https://127.0.0.1:47018/div2"},
                              Case{"--publisher-url https://127.0.0.1:5001/div2", "https://127.0.0.1:5001/div2"}}) {
        // New folders for each case, so the second cannot pass on the list the first has written.
        testsupport::TestRoots roots;
        ASSERT_EQ(0, RunTool(roots.Bundle(), given.options)) << given.options;
        // The configuration is one shared object, so loading has to replace what the case before
        // left in it.
        std::shared_ptr<CVConfiguration> configuration = CVConfiguration::sharedConfiguration();
        configuration->loadFromFile(std::string("corvanes_configuration"));
        // The text for an absent value differs from each expected one, so a missing setting fails
        // and shows up as such in the message.
        EXPECT_EQ(given.div2Url, configuration->div2Url().value_or("(absent)"));
        for (const CVConfiguration::Text& setting :
             {configuration->channel(), configuration->locale(), configuration->zoneType(), configuration->version(),
              configuration->gameCode()})
            EXPECT_FALSE(setting.value_or("").empty());
        EXPECT_EQ("corvanes", configuration->auth().value_or("(absent)"));
        EXPECT_FALSE(configuration->useLog());
    }
}

TEST(GenSampleBundle, RefusesAPublisherUrlOptionWithoutItsValue)
{
    testsupport::TestRoots roots;
    // The folder is the next word after the option, so the command is one word short: it lacks
    // either the value or the target.
    const int status = RunTool(roots.Bundle(), "--publisher-url");
    // Asks for a normal exit first, because the exit code means nothing otherwise.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    // A refused command line must not have written anything yet.
    EXPECT_FALSE(std::filesystem::exists(roots.Bundle() + "/corvanes_configuration.plist"));
}

// The keys the game's sources pass straight to the text lookup: GetText("key") and the
// screens' Text("key") helpers.
std::set<std::string> KeysLookedUpInTheSources()
{
    // The raw string has its own delimiter because the pattern contains a bracket followed by a
    // quote. The word boundary keeps names such as SetText out, and the closing bracket right
    // after the literal leaves out calls with further arguments or with a computed key.
    const std::regex lookup(R"re(\b(?:GetText|Text)\("([A-Za-z0-9_]+)"\))re");
    std::set<std::string> keys;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(GLIMMERFOLK_SOURCE_DIR) + "/game")) {
        // Reads source and header files alone; other files in the tree are passed over.
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
            continue;
        std::ifstream in(entry.path());
        std::stringstream source;
        source << in.rdbuf();
        const std::string text = source.str();
        for (std::sregex_iterator match(text.begin(), text.end(), lookup), end; match != end; ++match)
            keys.insert((*match)[1]);
    }
    return keys;
}

// Tells a key without a text by the words the lookup then returns, so a real text must not contain
// them.
bool IsMissing(const std::string& text)
{
    return text.find("error text!!!") != std::string::npos;
}

TEST(GenSampleBundle, GivesEveryTextKeyTheGameReadsAnEnglishText)
{
    testsupport::SpriteTestEnvironment env;
    ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, env.Bundle()));
    TextScript::GetInstance()->Load(0);
    const std::set<std::string> looked = KeysLookedUpInTheSources();
    // Protects the loop below from passing on nothing: if the folder or the pattern stopped
    // matching, there would be no keys to fail.
    ASSERT_GT(looked.size(), 50u) << "the source scan found the lookups";
    for (const std::string& key : looked)
        EXPECT_FALSE(IsMissing(TextScript::GetInstance()->GetText(key.c_str()))) << key;
    // Keys the screens reach through names, choices and numbers rather than a literal lookup.
    for (const char* key : {"desc_army_0", "get_army_3", "serv_msg_119", "serv_msg_042", "sng_world_stage_hell",
                            "bls_soul_result_2", "hardmode_explain", "chaosmode_open", "popmsg_0001", "odm_03",
                            "ir_info_6", "local_push_string1", "temp_friends_2", "skill_desc_10", "social_text_23"})
        EXPECT_FALSE(IsMissing(TextScript::GetInstance()->GetText(key))) << key;
}

// A text whose conversions do not match what the screen fills in would show unformatted.
TEST(GenSampleBundle, FillsTheTextsTheScreensFormat)
{
    testsupport::SpriteTestEnvironment env;
    ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, env.Bundle()));
    TextScript::GetInstance()->Load(0);
    // A text key together with sample values of the kinds and in the order the screen fills in.
    struct Case {
        const char* key;
        std::initializer_list<TextFormat::Arg> args;
    };
    const Case cases[] = {
        {"purchase_start", {"Buy", "Leaves", 10, "Bonus", 2, "Total", 12, "Buy now?"}},
        {"purchase_start_soul", {5, "souls"}},
        {"purchase_start_cayenne", {"coins", 5}},
        {"purchase_start_blue_leaf", {"$", "0.99"}},
        {"evolution_effect_sec", {10, 10, 21, 30}},
        {"1vs1_reward_message", {3, "blue", 50}},
        {"ranking_winback", {1, 2, "Helper One"}},
        {"ranking_grade", {12, 30}},
        {"get_weekrank", {"leaves", 30}},
        {"popupsocial_04", {3, "Pet"}},
        {"clear_time_over", {1, 30, 1}},
        {"sng_world_stage_normal", {1, 2}},
        {"copyright_information_debug", {"1.0.6", 7}},
    };
    for (const Case& given : cases) {
        const std::string raw = TextScript::GetInstance()->GetText(given.key);
        const std::string filled = TextFormat::Fill(raw.c_str(), given.args);
        // The text must change, so it has conversions at all, and the loop below then makes sure
        // that none is left over. A text with more places than values, or without any, fails one
        // of the two.
        EXPECT_NE(raw, filled) << given.key;
        for (const char* conversion : {"%d", "%s", "%lld"})
            EXPECT_EQ(std::string::npos, filled.find(conversion)) << given.key << ": " << filled;
    }
}

// The currency shop's purchase confirmation: what is bought, its amounts, the question and the
// price, in four lines that fit the message box above its buttons.
TEST(GenSampleBundle, WritesThePurchaseConfirmationLineByLine)
{
    testsupport::SpriteTestEnvironment env;
    ASSERT_EQ(0, RunTool(env.Bundle()));
    TextScript* texts = TextScript::GetInstance();
    texts->Load(0);
    // Two texts joined without anything between them, so the line break before "Price" has to come
    // from one of the texts. The first takes seven values, the second the currency sign and the
    // amount.
    const std::string confirmation =
        TextFormat::Fill(texts->GetText("purchase_start"),
                         {"Buy leaves", "Leaves", 100, "Bonus leaves", 0, "Total", 100, "Buy now?"}) +
        TextFormat::Fill(texts->GetText("purchase_start_blue_leaf"), {"$", "0.99"});
    // Three line breaks make the four lines. A bonus of 0 is still written out.
    EXPECT_EQ("Buy leaves\nLeaves 100 + Bonus leaves 0\nTotal: 100. Buy now?\nPrice: $0.99", confirmation);
}

// Each offered language reads its own texts and tips; the others read the English ones.
TEST(GenSampleBundle, EveryLanguageTableCarriesItsLanguagesTexts)
{
    testsupport::SpriteTestEnvironment env;
    ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, env.Bundle()));
    // Gathers the word for one key over all languages, to count at the end how many different ones
    // there are.
    std::set<std::string> logouts;
    for (int language : {0, 1, 2, 3, 5, 6, 7}) {
        // The index goes first, since the language code asked for next follows from it.
        UserDataManager::GetInstance()->GetOptions()->languageIndex = language;
        const std::string code = UserDataManager::GetInstance()->GetLanguageCode();
        SCOPED_TRACE(code);
        TextScript::GetInstance()->Load(language);
        const testsupport::SampleTexts::Texts table = testsupport::SampleTexts::Table(code);
        for (const char* key : {"logout", "guestplay", "serv_msg_042", "skill_desc_3"}) {
            // The table is a list of key and text pairs, so the key is looked for from the front.
            // The iterator is checked before it is used.
            const auto text = std::find_if(table.begin(), table.end(), [key](const auto& t) { return t.first == key; });
            ASSERT_NE(table.end(), text) << key;
            EXPECT_EQ(text->second, TextScript::GetInstance()->GetText(key)) << key;
        }
        const std::vector<std::string> tips = testsupport::SampleTexts::Words(code).tips;
        // The tip is drawn at random, so it is only required to be one of this language's tips.
        EXPECT_NE(tips.end(), std::find(tips.begin(), tips.end(), TextScript::GetInstance()->GetRandomTip()));
        logouts.insert(TextScript::GetInstance()->GetText("logout"));
    }
    // Seven tables give four different words: the three languages without texts of their own
    // repeat the English one.
    EXPECT_EQ(4u, logouts.size()) << "English, French, German and Italian";
}

// In every offered language the opening reads its own script, with that language's captions,
// and the story after each won stage it tells of loads that stage's pages.
TEST_F(GeneratedSampleBundle, WritesTheOpeningAndTheStoryInEveryOfferedLanguage)
{
    for (int language : {0, 5, 6, 7}) {
        UserDataManager::GetInstance()->GetOptions()->languageIndex = language;
        const std::string code = UserDataManager::GetInstance()->GetLanguageCode();
        SCOPED_TRACE(code);
        const testsupport::SampleTextWords words = testsupport::SampleTexts::Words(code);
        CutScene::RequestedScene = CutScene::kOpening;
        std::string folder, file, script;
        // Finds the script the way the game does, so the file that is checked is the one the scene
        // opens under this language.
        ASSERT_TRUE(ScriptFile::Locate(CutScene::GetScriptName(), &folder, &file));
        ASSERT_TRUE(ScriptFile::Read(folder, file, &script));
        for (const std::string& caption : words.openingCaptions)
            EXPECT_NE(std::string::npos, script.find(testsupport::ScriptXml::Escape(caption))) << caption;
        CutScene scene;
        EXPECT_TRUE(scene.IsRunning());

        // Each scene in turn, as the won stages come one after another.
        StoryManager::DeleteInstance();
        // Counts the pages by world and stage: three entries for the same stage give 3. The map
        // sorts by world, then stage, which is the order the stages are won in.
        std::map<std::pair<int, int>, int> scenePages;
        for (const testsupport::SampleTextWords::StoryPage& page : words.story)
            ++scenePages[{page.world, page.stage}];
        // With a single scene the loop would say nothing about going from one scene to the next.
        ASSERT_GT(scenePages.size(), 1u);
        for (const auto& [scene, pages] : scenePages) {
            // Inside this loop "scene" is the pair of world and stage and hides the cut scene
            // above.
            StoryManager::GetInstance()->Start(scene.first, scene.second, true);
            EXPECT_TRUE(StoryManager::GetInstance()->IsActive()) << scene.first << "-" << scene.second;
            EXPECT_EQ(pages, StoryManager::GetInstance()->GetPageCount()) << scene.first << "-" << scene.second;
        }
    }
    // Leaves no manager in the last language behind for the tests that follow.
    StoryManager::DeleteInstance();
    EXPECT_FALSE(m_env.Log().Contains("no script for movie"));
    EXPECT_FALSE(m_env.Log().Contains("does not parse"));
}

// The frames each screen lays itself out from: present and more than a pixel wide and high.
TEST_F(GeneratedSampleBundle, WritesEverySheetWithTheFramesItsScreensUse)
{
    // What one screen needs of a sheet. Several screens may name the same sheet, and the screen's
    // name goes into the failure.
    struct Use {
        const char* screen;
        int sheet;
        std::vector<int> frames;
        std::vector<int> animations;
    };
    const Use uses[] = {
        {"options",
         166,
         {0, 1, 41, 42, 43, 44, 49, 58, 59, 60, 61, 62, 63, 81, 82, 85, 86, 89, 90, 99, 100, 110, 111, 112},
         {2}},
        {"currency shop", 166, {0, 1, 2, 3, 4, 10, 30, 93, 109}, {}},
        {"language popup", 158, {}, {50, 52, 53, 127, 128, 129, 130, 131, 132, 139, 140}},
        {"achievements", 176, {0, 1, 2, 3, 4, 5, 6, 10, 18}, {}},
        {"achievement banner", 176, {5, 7, 8, 9}, {}},
        {"lobby menu bar", 179, {}, {0, 1, 2, 3, 4, 5, 6, 7, 13}},
        {"hero gender choice", 195, {}, {0, 1, 2, 3, 4, 5}},
        {"pet collection", 205, {}, {0, 10, 22}},
        {"pet combining", 206, {}, {0, 10, 22}},
        {"deck portraits", 157, {}, {0, 11, 59}},
        {"battle tutorial", 194, {}, {0, 39}},
        {"deck warnings' buttons", 158, {}, {76, 77, 78, 79}},
        {"lottery guide's panel", 194, {}, {20}},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.screen);
        SpriteDataManager* sheet = SpriteDataManagerAtlas::GetInstance()->Get(use.sheet);
        ASSERT_NE(nullptr, sheet) << use.sheet;
        for (int frame : use.frames) {
            // Frames are numbered with one byte, and the numbers in the table stay below 256.
            const VtRect box = sheet->GetFrameRect(static_cast<uint8_t>(frame));
            EXPECT_TRUE(box.width > 1 && box.height > 1) << "frame " << frame;
        }
        for (int animation : use.animations) {
            // An animation has to exist before its box is asked for. The box is the one at its
            // start, time 0.
            ASSERT_NE(nullptr, sheet->GetAnimation(animation)) << "animation " << animation;
            const VtRect box = sheet->GetAnimationFrameRect(animation, 0, 0);
            EXPECT_TRUE(box.width > 1 && box.height > 1) << "animation " << animation;
        }
    }
    for (int set : {154, 71, 78}) // the item icons and two pets' sets
        EXPECT_NE(nullptr, SpriteDataManagerAtlas::GetInstance()->Get(set)) << set;
    // The options rows' switch is its own picture, not the shop's 260-high row.
    EXPECT_LT(SpriteDataManagerAtlas::GetInstance()->Get(166)->GetAnimationFrameRect(2, 0, 0).height, 60);
}

// A button drawn from the sample sheet shows its label over its colour, not one flat box.
TEST_F(GeneratedSampleBundle, DrawsTheLanguageButtonsWithTheirLabels)
{
    SpriteDataManager* popups = SpriteDataManagerAtlas::GetInstance()->Get(158);
    ASSERT_NE(nullptr, popups);
    for (int button : {52, 127, 129, 131}) {
        SCOPED_TRACE(button);
        Vtgraphic_Clear(0, 0, 0);
        const VtRect box = popups->GetAnimationFrameRect(button, 0, 0);
        ASSERT_GT(box.width, 10);
        // Takes the box's own offset and half its size off the screen's middle, so the box ends up
        // centred there. A box at 0 and 80 wide is drawn from 360 and reaches 440.
        popups->DrawAnimation(button, 0, 0, 400 - box.x - box.width / 2, 240 - box.y - box.height / 2, 0, 0, 0, 1, 1, 1,
                              0);
        std::map<uint32_t, int> colours;
        // Stays one pixel inside the box on every side, so pixels shared with the black ground do
        // not count as a colour of the button.
        for (int y = 240 - static_cast<int>(box.height) / 2 + 1; y < 240 + box.height / 2 - 1; ++y) {
            for (int x = 400 - static_cast<int>(box.width) / 2 + 1; x < 400 + box.width / 2 - 1; ++x) {
                const testsupport::Rgba pixel = m_env.Gl().LogicalPixelAt(x, y);
                // Packs red, green and blue into one number to serve as the key; alpha is left
                // out.
                ++colours[static_cast<uint32_t>(pixel.r) << 16 | pixel.g << 8 | pixel.b];
            }
        }
        ASSERT_GE(colours.size(), 2u) << "not one flat colour";
        int largest = 0, total = 0;
        for (const auto& [colour, count] : colours) {
            largest = std::max(largest, count);
            total += count;
        }
        // Of 4000 pixels one colour must cover more than 2000, and all the others together more
        // than 80: enough strokes to read, but not so many that they drown the box.
        EXPECT_GT(largest * 2, total) << "the box's colour stays the most of it";
        EXPECT_GT(total - largest, total / 50) << "the label has strokes to read";
    }
}

// The name each language takes in itself, as the sample labels write it (their font has no accents).
const std::map<std::string, std::string> kOwnNames = {
    {"en", "English"}, {"fr", "Francais"}, {"de", "Deutsch"}, {"it", "Italiano"}};

// The language the button of the open language popup picks, by its code.
std::string LanguagePickedBy(PopupHandle popup, int button)
{
    // Clicks the button, takes the choice out of the popup and lets the user data turn it into a
    // code. This needs the options' index changed for a moment; the old one is put back at the
    // end. A negative choice means that nothing was picked and gives an empty code.
    EXPECT_TRUE(testsupport::PopupInspector::ClickButton(popup, button)) << button;
    UserOptions* options = UserDataManager::GetInstance()->GetOptions();
    const int32_t kept = options->languageIndex;
    options->languageIndex = PopupLanguage::TakeChoice(popup);
    const std::string code = options->languageIndex < 0 ? "" : UserDataManager::GetInstance()->GetLanguageCode();
    options->languageIndex = kept;
    return code;
}

// Each button of the language popup, drawn from the sample sheet, shows the name of the language a
// tap on it picks, in that language.
TEST(GenSampleBundle, LabelsEachLanguageButtonWithTheLanguageItPicks)
{
    testsupport::PopupTestEnvironment env{testsupport::PopupTestEnvironment::Pixels::Unread};
    ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, env.Bundle()));
    const PopupHandle popup = PopupManager::GetInstance()->OpenPopup(kPopupLanguage, 24, "");
    // The opening has to be over, so that the popup is drawn where its buttons stand.
    env.PassOpening();
    // The tap sees only what is drawn between Start and Stop, so the whole frame, its finish
    // included, lies between the two.
    testsupport::GlDrawTap::Start();
    env.Draw();
    env.Gl().Finish();
    testsupport::GlDrawTap::Stop();
    // The screen is 800 logical points wide, so a surface of 1600 pixels gives 2. The same factor
    // serves both directions.
    const double pixelsPerPoint = env.Gl().PixelWidth() / 800.0;
    const std::vector<testsupport::ShownWord> words = testsupport::FrameWords::Read(testsupport::DrawnSymbols::Resolve(
        testsupport::GlDrawTap::Draws(), env.Bundle(), pixelsPerPoint, pixelsPerPoint));
    for (int button : {PopupLanguage::kEnglishButton, PopupLanguage::kItalianButton, PopupLanguage::kFrenchButton,
                       PopupLanguage::kGermanButton}) {
        SCOPED_TRACE(button);
        const VtRect rect = testsupport::PopupInspector::Find(popup)->ButtonRect(button);
        std::vector<std::string> shown;
        // A word belongs to a button when its middle lies inside the button's rectangle, so one
        // that sticks out a little still counts.
        for (const testsupport::ShownWord& word : words)
            if (VtRect::IsPointInside(
                    rect, VtPoint::Make(word.rect.x + word.rect.width / 2, word.rect.y + word.rect.height / 2)))
                shown.push_back(word.text);
        // The frame was recorded before any click, so the clicks cannot change the words that are
        // compared.
        const std::string picked = LanguagePickedBy(popup, button);
        // Must hold before the lookup by at(), which throws for an unknown code.
        ASSERT_EQ(1u, kOwnNames.count(picked)) << "the button picks \"" << picked << "\"";
        // Exactly one word is allowed: a second label inside the same button fails too.
        EXPECT_EQ(std::vector<std::string>{kOwnNames.at(picked)}, shown) << "the button picks " << picked;
    }
}

// The result panel, its reward row and the equipment pages' hero and army panels carry a caption
// beside each number their screens draw over them, where the screens put them: strokes on the
// frame's colour, inside the frame.
TEST_F(GeneratedSampleBundle, DrawsTheCaptionsOfFramesWhereTheirNumbersStand)
{
    // The sets and frames to draw, each with the file name under which its captions are listed and
    // the point it is drawn at.
    const struct {
        int sprite;
        const char* setFile;
        // Drawn by the animation of its own number, at this point of the screen.
        int frame;
        VtPoint origin;
    } frames[] = {
        {BattleSprites::kResultSet, "result_board.vt", 0, VtPoint::Make(400, 240)},
        {BattleSprites::kResultSet, "result_board.vt", 4, VtPoint::Make(400, 240)},
        {BattleSprites::kResultSet, "result_board.vt", 20, VtPoint::Make(400, 240)},
        {kLotterySet, "lottery.vt", 0, VtPoint::Make(400, 240)},
        {kLotterySet, "lottery.vt", 46, VtPoint::Make(400, 240)},
        {testsupport::LobbySpriteFixtures::kItemShopSet, "itemshop.vt", 0, VtPoint::Make(50, 100)},
        {testsupport::LobbySpriteFixtures::kItemShopSet, "itemshop.vt", 1, VtPoint::Make(50, 100)},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(std::string(f.setFile) + " " + std::to_string(f.frame));
        SpriteDataManager* sheet = SpriteDataManagerAtlas::GetInstance()->Get(f.sprite);
        ASSERT_NE(nullptr, sheet);
        // Box and captions are both measured from the point the frame is drawn at, so they can be
        // compared without regard to the screen.
        const VtRect box = sheet->GetAnimationFrameRect(f.frame, 0, 0);
        Vtgraphic_Clear(0, 0, 0);
        sheet->DrawAnimation(f.frame, 0, 0, f.origin.x, f.origin.y, 0, 0, 0, 1, 1, 1, 0);
        const std::vector<SymbolCaptions::Caption> captions = SymbolCaptions::Of(f.setFile, f.frame);
        // A frame without captions would pass the loop unchecked.
        ASSERT_FALSE(captions.empty());
        for (const SymbolCaptions::Caption& caption : captions) {
            SCOPED_TRACE(caption.text);
            EXPECT_GE(caption.x, box.x);
            EXPECT_GE(caption.y, box.y);
            EXPECT_LE(caption.x + caption.width, box.x + box.width);
            EXPECT_LE(caption.y + caption.height, box.y + box.height);
            std::set<uint32_t> colours;
            for (int y = caption.y; y < caption.y + caption.height; ++y) {
                for (int x = caption.x; x < caption.x + caption.width; ++x) {
                    // Adds the drawing point to reach the screen: with the frame at 400, a caption
                    // at -50 is read from 350 on.
                    const testsupport::Rgba pixel =
                        m_env.Gl().LogicalPixelAt(static_cast<int>(f.origin.x) + x, static_cast<int>(f.origin.y) + y);
                    colours.insert(static_cast<uint32_t>(pixel.r) << 16 | pixel.g << 8 | pixel.b);
                }
            }
            // One colour would mean that there are no strokes, a third that something else crosses
            // the caption.
            EXPECT_EQ(2u, colours.size()) << "the caption's strokes on the frame's colour";
        }
    }
}

// Reads the whole file into memory and decodes it; callers assert the result before they touch the
// picture.
bool DecodePicture(const std::filesystem::path& path, port::DecodedImage* image)
{
    std::ifstream in(path, std::ios::binary);
    // The extra brackets around the first iterator are needed: without them the line would declare
    // a function instead of a string.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return port::PngReader::Decode(bytes.data(), bytes.size(), image);
}

// Every picture fits one texture whole: a taller one would be drawn halved, its boxes blurred.
TEST(GenSampleBundle, WritesEveryPictureWithinTheLargestTextureSide)
{
    testsupport::SpriteTestEnvironment env;
    ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, env.Bundle()));
    // Goes through the subfolders too, so the pictures of the resource bundles are held to the
    // same limit.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(env.Bundle())) {
        if (entry.path().extension() != ".png")
            continue;
        port::DecodedImage image;
        // Each file ending in ".png" must also decode, so a broken picture is found here whether
        // or not another test draws it.
        ASSERT_TRUE(DecodePicture(entry.path(), &image)) << entry.path();
        EXPECT_LE(image.width, VtTexturePixels::kMaxSide) << entry.path();
        EXPECT_LE(image.height, VtTexturePixels::kMaxSide) << entry.path();
    }
}

// The number fonts' digits and marks tall enough for one show it over their colour, so the
// numbers drawn with them read; the first and the last font (white and black marks).
TEST_F(GeneratedSampleBundle, DrawsTheNumberFontsGlyphsWithTheirMarks)
{
    using testsupport::UiSpriteFixtures;
    SpriteDataManager* numbers = SpriteDataManagerAtlas::GetInstance()->Get(kSheetNumber);
    ASSERT_NE(nullptr, numbers);
    port::DecodedImage picture;
    ASSERT_TRUE(DecodePicture(m_env.Bundle() + "/number.png", &picture));
    constexpr int kSlash = 10, kPercent = 11, kColon = 12, kPlus = 13, kLetterS = 15;
    // The fonts follow one another in the sheet at a fixed distance, so a glyph's symbol is font *
    // kGlyphsPerFont + glyph.
    for (int font : {0, UiSpriteFixtures::kFonts - 1}) {
        for (int glyph : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, kSlash, kPercent, kColon, kPlus, kLetterS}) {
            const VtSpriteNSymbol* symbol = numbers->GetSymbol(font * UiSpriteFixtures::kGlyphsPerFont + glyph);
            ASSERT_NE(nullptr, symbol) << font << " " << glyph;
            // The box is given in pixels of the sheet's picture, which is read directly here
            // instead of being drawn.
            const VtRect box = symbol->sourceRect;
            std::set<uint32_t> colours;
            for (int y = static_cast<int>(box.y); y < box.y + box.height; ++y) {
                for (int x = static_cast<int>(box.x); x < box.x + box.width; ++x) {
                    // Four bytes per pixel, row after row: in a picture 100 wide, the pixel at (3,
                    // 2) starts at byte 812. The cast makes the product a size_t before it can
                    // grow past an int.
                    const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
                    // Counts fully opaque pixels alone, so the soft edge of a plain box does not
                    // pass for a second colour.
                    if (p[3] == 255)
                        colours.insert(static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
                }
            }
            EXPECT_GE(colours.size(), 2u) << "font " << font << " glyph " << glyph << " is one plain box";
        }
    }
}

// The daily-mission board and the social hub's tabs draw as large as their screens lay them out,
// in their own colours.
TEST_F(GeneratedSampleBundle, DrawsTheMissionBoardAndTheHubTabsAtTheirLaidOutSizes)
{
    SpriteDataManager* board = SpriteDataManagerAtlas::GetInstance()->Get(kSheetEvent2);
    ASSERT_NE(nullptr, board);
    constexpr int kBoard = 41, kCell = 42, kLine = 45;
    // The board holds the 611-wide description; the cells stand 104 apart, the line rewards 73.
    EXPECT_GT(board->GetFrameRect(kBoard).width, 611);
    // Three cells and then three lines, numbered one after another. A cell no wider than the step
    // of 104 does not run into its neighbour.
    for (int cell = kCell; cell < kCell + 3; ++cell) {
        EXPECT_GT(board->GetFrameRect(cell).width, 52) << cell;
        EXPECT_LE(board->GetFrameRect(cell).width, 104) << cell;
    }
    for (int line = kLine; line < kLine + 3; ++line) {
        EXPECT_GT(board->GetFrameRect(line).width, 212) << line;
        EXPECT_LE(board->GetFrameRect(line).height, 73) << line;
    }
    // A white ground again, so that a board which draws nothing is told apart from one in its own
    // colour.
    Vtgraphic_Clear(1, 1, 1);
    board->DrawFrame(kBoard, 0.0, 400, 240, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    // This point lies 280 left of and 140 above the point the board is drawn at, so the board has
    // to reach that far in both directions.
    const testsupport::Rgba inside = m_env.Gl().LogicalPixelAt(120, 100);
    EXPECT_FALSE(inside.r > 250 && inside.g > 250 && inside.b > 250) << "the board covers its corner in its colour";

    SpriteDataManager* social = SpriteDataManagerAtlas::GetInstance()->Get(kSheetKakao);
    ASSERT_NE(nullptr, social);
    // The tabs' size must match the hub's constants exactly, for every picture a tab can show.
    for (int tab : {2, 3, 97, 98, 4, 5, 6, 7, 51, 52, 95, 96}) {
        const VtRect box = social->GetAnimationFrameRect(tab, 0, 0);
        EXPECT_EQ(PopupSocial::kTabWidth, box.width) << tab;
        EXPECT_EQ(PopupSocial::kTabHeight, box.height) << tab;
    }
}

TEST_F(GeneratedSampleBundle, DrawsTheTargetClockFromTheLeftEndWhereItsOverlayIsClipped)
{
    SpriteDataManager* hud = SpriteDataManagerAtlas::GetInstance()->Get(kSheetInGameUi);
    ASSERT_NE(nullptr, hud);
    // The base and the overlay; the overlay shows up to two overlay units from its left end.
    for (int symbol : {158, 159}) {
        const VtRect box = hud->GetSymbolRect(symbol);
        // The box starts at the drawing point and is centred on it vertically: a height of 20
        // needs y = -10.
        EXPECT_EQ(0, box.x) << symbol;
        EXPECT_EQ(-box.height / 2, box.y) << symbol;
        // A narrower picture would end before the overlay has reached its full length.
        EXPECT_GE(box.width, 2 * TargetClock::kOverlayUnit) << symbol;
    }
}

// The battle interface draws a bar's amount leftwards from 10 right of the bar's middle, a "/" at 20 and the maximum
// rightwards from 30, four digits at most, each glyph 4 over the one before: the three stand apart, and the amount
// stays over its bar (the hero panel or the mana bar), clear of the hero's level, which stands left of the bars.
TEST_F(GeneratedSampleBundle, DrawsTheHudBarsWithTheirAmountsApart)
{
    SpriteDataManager* hud = SpriteDataManagerAtlas::GetInstance()->Get(kSheetInGameUi);
    ASSERT_NE(nullptr, hud);
    constexpr int kFirstAmountDigit = 34, kSeparator = 44, kDigitOverlap = 4, kLongestAmount = 4;
    constexpr double kAmountEnd = 10, kSeparatorAt = 20, kMaximumStart = 30;
    double widest = 0;
    // The widest of the ten digits stands for all, so the checks hold for whatever number is
    // shown.
    for (int digit = kFirstAmountDigit; digit < kFirstAmountDigit + 10; ++digit)
        widest = std::max(widest, hud->GetSymbolRect(digit).width);
    const VtRect separator = hud->GetSymbolRect(kSeparator);
    // The amount's last digit is centred on 10. With digits 16 wide it ends at 18, and the "/"
    // must not begin before that.
    EXPECT_LE(kAmountEnd + widest / 2, kSeparatorAt + separator.x);
    // The same on the other side: the maximum's first digit is centred on 30 and begins at 22,
    // where the "/" must have ended.
    EXPECT_GE(kMaximumStart - widest / 2, kSeparatorAt + separator.x + separator.width);
    // The left end of the longest amount. With digits 16 wide it is 10 - 3 * 12 - 8 = -34, so the
    // bar has to begin at -34 or further left.
    const double amountLeft = kAmountEnd - (kLongestAmount - 1) * (widest - kDigitOverlap) - widest / 2;
    for (int frame : {0, 3}) {
        const VtRect box = hud->GetSymbolRect(frame);
        EXPECT_LE(box.x, amountLeft) << frame;
        EXPECT_GE(box.x + box.width, kAmountEnd + widest / 2) << frame;
    }
}

// The words what `draw` draws shows, read back in logical points of the 800-wide screen.
std::vector<testsupport::ShownWord> WordsDrawnBy(testsupport::SpriteTestEnvironment& env,
                                                 const std::function<void()>& draw)
{
    // Clears inside the recording and finishes before it stops, so the words are read from exactly
    // one frame.
    testsupport::GlDrawTap::Start();
    Vtgraphic_Clear(0, 0, 0);
    draw();
    env.Gl().Finish();
    testsupport::GlDrawTap::Stop();
    const double pixelsPerPoint = env.Gl().PixelWidth() / 800.0;
    return testsupport::FrameWords::Read(testsupport::DrawnSymbols::Resolve(
        testsupport::GlDrawTap::Draws(), env.Bundle(), pixelsPerPoint, pixelsPerPoint));
}

// The battle's deck slots read whole: a unit's summon cost stands clear of every word, its caption after it on its
// row; a skill without uses that the player cannot buy shows its name through the shade over it.
TEST_F(GeneratedSampleBundle, DrawsTheDeckSlotsWithTheirWordsUncovered)
{
    // Static because the lambda below uses it without capturing it, while the checks bind it by
    // reference.
    static constexpr double kMostHiddenShare = 0.2;
    constexpr int kSlots = 2, kFlipFrames = 60, kFirstSkillIcon = 62, kSkillPrice = 30, kSlotSide = 56;
    const int units[kSlots] = {3, 7};
    testsupport::FrameClock clock;
    UserDataManager* user = UserDataManager::GetInstance();
    // Takes away whatever units and skills the player starts with, so the deck holds just the two
    // of each that are set up next.
    for (int i = 0; i < 12; ++i)
        user->GetArmy(i)->owned = 0;
    for (int i = 0; i < 11; ++i)
        user->GetSkill(i)->owned = 0;
    // Fills slots 0 and 1 with units 3 and 7 and with skills 0 and 1, all before the slots are
    // built.
    for (int slot = 0; slot < kSlots; ++slot) {
        *user->GetArmy(units[slot]) =
            ArmySlot{1, static_cast<uint8_t>(units[slot]), static_cast<int8_t>(slot), 0, -1, -1, 0, 0};
        *user->GetSkill(slot) = SkillSlot{1, static_cast<uint8_t>(slot), static_cast<int8_t>(slot), 0, 1, 0, 0};
        GameDataTable::GetInstance()->GetSkill(slot)->value3 = kSkillPrice;
    }
    // One less than the price, 29 against 30, so neither skill can be bought and its shade is
    // drawn.
    user->SetBlue(kSkillPrice - 1);
    user->ResetBlueSpentInBattle();
    SpriteDataManager* hud = SpriteDataManagerAtlas::GetInstance()->Get(kSheetInGameUi);
    ASSERT_NE(nullptr, hud);
    std::vector<std::unique_ptr<BattleDeckSlot>> slots;
    for (int slot = 0; slot < kSlots; ++slot)
        slots.push_back(std::make_unique<BattleDeckSlot>(hud, slot, VtPoint::Make(200, 400), 100, kSlotSide, true));
    const auto drawSlots = [&slots] {
        for (const auto& slot : slots)
            slot->Draw();
    };
    // A word may lose at most a fifth of its strokes to something drawn over it, and no more than
    // that to a layer. In addition, the box of a number must not touch any word that is not a
    // number.
    const auto expectReadable = [](const std::vector<testsupport::ShownWord>& words) {
        for (const testsupport::ShownWord& word : words) {
            EXPECT_LE(word.hidden, kMostHiddenShare) << "\"" << word.text << "\" under " << word.hiddenBy;
            EXPECT_LE(word.behindLayer, kMostHiddenShare) << "\"" << word.text << "\" under a picture over it whole";
            if (!word.number)
                continue;
            for (const testsupport::ShownWord& other : words)
                EXPECT_TRUE(other.number || !VtRect::IsOverlapping(word.symbolRect, other.rect))
                    << "the cost " << word.text << " over \"" << other.text << "\"";
        }
    };

    const std::vector<testsupport::ShownWord> armySide = WordsDrawnBy(m_env, drawSlots);
    expectReadable(armySide);
    // Takes the caption from the tool's own list, so the test follows a change of wording. at()
    // throws if the symbol has none.
    const std::string caption = SymbolCaptions::Of("ingameui.vt", 46).at(0).text;
    const auto captionOnTheRowOf = [&armySide, &caption](const VtRect& cost) {
        // On the row means that the two boxes overlap in height. After it means starting at the
        // cost's right edge or up to one slot's side further: for a cost from 100 to 130, the
        // caption starts at 130 or later but before 186.
        return std::count_if(armySide.begin(), armySide.end(), [&](const testsupport::ShownWord& word) {
            const bool onTheRow = word.rect.y < cost.y + cost.height && cost.y < word.rect.y + word.rect.height;
            const bool afterIt = word.rect.x >= cost.x + cost.width && word.rect.x < cost.x + cost.width + kSlotSide;
            return word.text == caption && onTheRow && afterIt;
        });
    };
    int costs = 0;
    for (const testsupport::ShownWord& cost : armySide) {
        if (!cost.number)
            continue;
        ++costs;
        EXPECT_EQ(1, captionOnTheRowOf(cost.symbolRect)) << "the cost " << cost.text << " and its caption";
    }
    // Each slot must show its cost once, or the loop above would have had too little to check.
    EXPECT_EQ(kSlots, costs);

    for (const auto& slot : slots)
        slot->BeginFlip(BattleDeckSlot::kSkillSide);
    // Sixty steps of a sixtieth of a second give the flip one full second to end. The clock moves
    // first, so each update has time to work with.
    for (int frame = 0; frame < kFlipFrames; ++frame) {
        clock.Frame(1.0 / 60);
        for (const auto& slot : slots)
            slot->Update(0);
    }
    const std::vector<testsupport::ShownWord> skillSide = WordsDrawnBy(m_env, drawSlots);
    expectReadable(skillSide);
    for (int slot = 0; slot < kSlots; ++slot) {
        // The skills' icons follow one another in the sheet, so slot 0 shows symbol 62 and slot 1
        // symbol 63. Each name has to appear exactly once.
        const std::string name = SymbolNames::Of("ingameui.vt", kFirstSkillIcon + slot);
        EXPECT_EQ(1, std::count_if(skillSide.begin(), skillSide.end(),
                                   [&name](const testsupport::ShownWord& word) { return word.text == name; }))
            << name;
    }
}

// The currency bar stands whole on the screen: its level plate, drawn 5 above the top edge for either hero, from that
// edge down; the currency icons, which it draws on its counters and the result screen and the pause menu beside a
// retry's soul cost, show their currency's name.
TEST_F(GeneratedSampleBundle, DrawsTheCurrencyBarOnTheScreenWithItsCurrenciesNamed)
{
    using testsupport::UiSpriteFixtures;
    MoneyManager* bar = MoneyManager::GetInstance();
    // The bar is a singleton, so its buttons and its mask are set here and not taken over from
    // whatever ran before.
    bar->BuildButtons();
    bar->SetDisplayMask(15);
    SpriteDataManager* icons = SpriteDataManagerAtlas::GetInstance()->Get(kSheetBlueLeaf);
    ASSERT_NE(nullptr, icons);
    for (int sex : {0, 1}) {
        SCOPED_TRACE(sex);
        UserDataManager::GetInstance()->GetPlayerValues()->heroSex = sex;
        // Each hero has a plate of its own in the icon sheet, and the colour to look for changes
        // with it.
        const int plate = sex == 1 ? 10 : 4;
        const testsupport::BoxColor colour = UiSpriteFixtures::FrameColor(plate);
        // Works back from the third counter: frame 5 stands left of it, and the plate left of that
        // one.
        const double plateX = bar->GetCounterRect(2).x - UiSpriteFixtures::FrameWidth(5) -
                              icons->GetAnimationFrameRect(plate, 0, 0).width;
        Vtgraphic_Clear(0, 0, 0);
        bar->Draw();
        int rows = 0;
        // Walks down one column, a point inside the plate's left edge, over twice the plate's
        // height and counts the rows in its colour. A plate 40 high must give 40 of 80: fewer
        // means it is cut off, more that the colour goes on below it.
        for (int y = 0; y < 2 * UiSpriteFixtures::FrameHeight(plate); ++y)
            rows += InkRow::Near(m_env.Gl().LogicalPixelAt(plateX + 1, y), {colour.r, colour.g, colour.b, 255});
        EXPECT_EQ(UiSpriteFixtures::FrameHeight(plate), rows);
        // With the count alone, a plate that stood lower would pass too; the top row fixes where
        // it begins.
        EXPECT_TRUE(InkRow::Near(m_env.Gl().LogicalPixelAt(plateX + 1, 0), {colour.r, colour.g, colour.b, 255}));
    }
    const char* names[] = {"Blue", "Leaf", "Soul"};
    for (int icon = 0; icon < 3; ++icon) {
        const VtRect box = icons->GetAnimationFrameRect(icon, 0, 0);
        EXPECT_EQ(names[icon], SheetLabeller::LabelOf("blueleaf.vt", icon, static_cast<int>(box.width),
                                                      static_cast<int>(box.height)));
    }
}

// The colour that covers most of a rectangle of the screen, as drawn; 0 for an empty one.
uint32_t MostCommonColour(testsupport::GlTestContext& gl, const VtRect& rect)
{
    // Counts the colours inside the rectangle without its outermost points: x = 10 and width 40
    // reads 11 to 48. Edges shared with the surroundings therefore do not count.
    std::map<uint32_t, int> colours;
    for (int y = static_cast<int>(rect.y) + 1; y < rect.y + rect.height - 1; ++y) {
        for (int x = static_cast<int>(rect.x) + 1; x < rect.x + rect.width - 1; ++x) {
            const testsupport::Rgba pixel = gl.LogicalPixelAt(x, y);
            ++colours[static_cast<uint32_t>(pixel.r) << 16 | pixel.g << 8 | pixel.b];
        }
    }
    uint32_t most = 0;
    int count = 0;
    for (const auto& [colour, seen] : colours) {
        // The map goes through the colours in rising order and only a larger count takes over, so
        // of two equal ones the lower value wins.
        if (seen > count) {
            most = colour;
            count = seen;
        }
    }
    // Black is 0 too, so after a black clear a result of 0 means that nothing covers most of the
    // rectangle.
    return most;
}

// Each control a popup or panel lays out over its frame answers where the frame shows a face
// for it, inside the screen: the web page popup's close (below the page, which covers the
// frame's middle) and the options' help panel's page buttons and close.
TEST_F(GeneratedSampleBundle, DrawsAFaceWhereEachControlOfTheWebPopupAndTheHelpPanelAnswers)
{
    const VtRect screen = VtDevice_GetScreenRect();
    // An assertion that fails in here leaves only the lambda; the test itself goes on. It relies
    // on the screen having been cleared to black before the control was drawn.
    auto expectFace = [&](const ButtonObject* control, const char* what) {
        ASSERT_NE(nullptr, control) << what;
        const VtRect rect = control->GetRect();
        EXPECT_TRUE(rect.width > 10 && rect.height > 10) << what;
        EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= screen.width &&
                    rect.y + rect.height <= screen.height)
            << what;
        EXPECT_NE(0u, MostCommonColour(m_env.Gl(), rect)) << what << " shows nothing where it answers";
    };

    PopupManager* popups = PopupManager::GetInstance();
    const PopupHandle page = popups->OpenPopup(kPopupWebView, 0, "");
    auto* web = popups->FindPopupAs<PopupWebView>(page, kPopupWebView);
    ASSERT_NE(nullptr, web);
    Vtgraphic_Clear(0, 0, 0);
    web->OnDraw();
    expectFace(web->GetCloseButton(), "the web page's close");
    // The page spans 317 points from 24 above the screen's centre, less half its height.
    EXPECT_GE(web->GetCloseButton()->GetRect().y, screen.height / 2 - 24 + 317 / 2.0) << "under the page";
    // Closes the web popup before the options open, so the two do not meet on the screen.
    popups->CloseAll();

    SceneLobbyLayerOption options(8, nullptr);
    ASSERT_TRUE(options.Open());
    options.GetHelpButton()->ForceClick();
    // The click has to go through an update before the help panel counts as open.
    options.Update();
    ASSERT_TRUE(options.IsHelpOpen());
    Vtgraphic_Clear(0, 0, 0);
    options.DrawLayer();
    const VtRect firstPage = options.GetHelpPageButton(0)->GetRect();
    const uint32_t pageFace = MostCommonColour(m_env.Gl(), firstPage);
    // Compares the button with a strip of the panel beside it, 15 wide and ending 5 short of the
    // button, so the button's own edge stays out of it.
    EXPECT_NE(MostCommonColour(m_env.Gl(), VtRect::Make(firstPage.x - 20, firstPage.y, 15, firstPage.height)), pageFace)
        << "the pages stand out from the panel around them";
    for (int help = 0; help < SceneLobbyLayerOption::kHelpPages; ++help) {
        SCOPED_TRACE(help);
        expectFace(options.GetHelpPageButton(help), "a help page");
        // All page buttons must share the first one's colour, and the close button below must have
        // another.
        EXPECT_EQ(pageFace, MostCommonColour(m_env.Gl(), options.GetHelpPageButton(help)->GetRect()));
    }
    expectFace(options.GetHelpCloseButton(), "the help panel's close");
    EXPECT_NE(pageFace, MostCommonColour(m_env.Gl(), options.GetHelpCloseButton()->GetRect()));
    options.Close();
}

// Which pixels of the symbol's box in the set's picture are opaque.
std::vector<bool> OpaqueMask(const port::DecodedImage& picture, const VtRect& box)
{
    // One entry per pixel, row after row from the box's upper left corner, so a caller finds
    // column x of row y at y * width + x. Any alpha above 0 counts as opaque, half-transparent
    // edges included.
    std::vector<bool> mask;
    for (int y = static_cast<int>(box.y); y < box.y + box.height; ++y)
        for (int x = static_cast<int>(box.x); x < box.x + box.width; ++x)
            mask.push_back(picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4 + 3] != 0);
    return mask;
}

// In battle an enemy looks unlike the player's hero and units: its figure has another shape,
// not only another colour.
TEST_F(GeneratedSampleBundle, DrawsEnemiesAsFiguresUnlikeThePlayersOwn)
{
    SpriteDataManager* characters = SpriteDataManagerAtlas::GetInstance()->Get(BattleSprites::kCharacterSet);
    ASSERT_NE(nullptr, characters);
    port::DecodedImage picture;
    ASSERT_TRUE(DecodePicture(m_env.Bundle() + "/animal.png", &picture));
    constexpr int kHeroRow = 0, kFirstEnemyRow = 12 * 6;
    const VtSpriteNSymbol* hero = characters->GetSymbol(BattleSprites::CharacterBox(kHeroRow));
    const VtSpriteNSymbol* enemy = characters->GetSymbol(BattleSprites::CharacterBox(kFirstEnemyRow));
    ASSERT_TRUE(hero && enemy);
    // The masks are compared entry by entry, which lines up the same places only if the rows are
    // equally long.
    ASSERT_EQ(hero->sourceRect.width, enemy->sourceRect.width);
    const std::vector<bool> heroShape = OpaqueMask(picture, hero->sourceRect);
    const std::vector<bool> enemyShape = OpaqueMask(picture, enemy->sourceRect);
    size_t differing = 0;
    // Adds 1 for each place where one figure has a pixel and the other has none; colours play no
    // part.
    for (size_t i = 0; i < heroShape.size(); ++i)
        differing += heroShape[i] != enemyShape[i];
    // In a box of 40 by 40, more than 320 of the 1600 places must differ.
    EXPECT_GT(differing * 5, heroShape.size()) << "a fifth of the box at least tells them apart";
}

// The world map's arrow to the next world only hints at a swipe and answers no tap: it is drawn
// as an arrow head, its tip's corners clear, never as a box like the buttons.
TEST_F(GeneratedSampleBundle, DrawsTheWorldMapArrowAsAnArrowHeadNotABox)
{
    constexpr int kArrowSymbol = 31;
    SpriteDataManager* icons = SpriteDataManagerAtlas::GetInstance()->Get(StageSelectSpriteFixtures::kIconSet);
    ASSERT_NE(nullptr, icons);
    const VtSpriteNSymbol* arrow = icons->GetSymbol(kArrowSymbol);
    ASSERT_NE(nullptr, arrow);
    port::DecodedImage picture;
    ASSERT_TRUE(DecodePicture(m_env.Bundle() + "/worldmapicon.png", &picture));
    const std::vector<bool> shape = OpaqueMask(picture, arrow->sourceRect);
    const size_t width = static_cast<size_t>(arrow->sourceRect.width);
    const size_t height = static_cast<size_t>(arrow->sourceRect.height);
    // Makes sure that the box has whole numbers for its sides, since the places below are worked
    // out as row * width + column.
    ASSERT_EQ(width * height, shape.size());
    // In the picture the tip points to the left: both corners on that side are clear, while the
    // middle of the right side, the base, is filled. A plain box would fail at the corners.
    EXPECT_FALSE(shape[0]) << "the tip's upper corner";
    EXPECT_FALSE(shape[(height - 1) * width]) << "the tip's lower corner";
    EXPECT_TRUE(shape[(height / 2) * width + width / 2]) << "the head's middle";
    EXPECT_TRUE(shape[(height / 2) * width + width - 1]) << "the base's middle";
}

// The lottery's lever reads as one to pull: its knob, named, stands whole within the top 110 points of the
// lever's area at rest (120 above the pivot; the area from 170 above it and 58 left of it, 120 wide), where a
// pull begins; the rod reaches from the pivot up to it; the hint sweeping under it is an arrow pointing down.
TEST_F(GeneratedSampleBundle, DrawsTheLotteryLeversKnobWhereAPullBeginsAndItsHintAsAnArrowDown)
{
    constexpr int kKnob = 41, kUpperRod = 42, kHint = 45;
    constexpr double kRest = -120;
    SpriteDataManager* machine = SpriteDataManagerAtlas::GetInstance()->Get(kLotterySet);
    ASSERT_NE(nullptr, machine);
    const VtRect knob = machine->GetFrameRect(kKnob);
    // The part of the lever's area where a pull begins, measured from the pivot with up as
    // negative: from -58 to 62 across and from -170 to -60 in height.
    const VtRect grab = VtRect::Make(-58, -170, 120, 110);
    EXPECT_GE(knob.x, grab.x);
    EXPECT_LE(knob.x + knob.width, grab.x + grab.width);
    // The knob's box is relative to the knob's own place, so its rest 120 above the pivot is
    // added. A box from -20 to 20 would stand from -140 to -100, inside the area.
    EXPECT_GE(kRest + knob.y, grab.y);
    EXPECT_LE(kRest + knob.y + knob.height, grab.y + grab.height);
    EXPECT_EQ("Pull",
              SheetLabeller::LabelOf("lottery.vt", kKnob, static_cast<int>(knob.width), static_cast<int>(knob.height)));
    const VtRect rod = machine->GetFrameRect(kUpperRod);
    // The rod is measured from the pivot as well: its foot must be at 0 and its top at -120 or
    // higher, or a gap would show below the knob.
    EXPECT_DOUBLE_EQ(0, rod.y + rod.height) << "the rod ends at the pivot";
    EXPECT_LE(rod.y, kRest) << "the rod reaches the knob at rest";

    const VtSpriteNSymbol* hint = machine->GetSymbol(kHint);
    ASSERT_NE(nullptr, hint);
    port::DecodedImage picture;
    ASSERT_TRUE(DecodePicture(m_env.Bundle() + "/lottery.png", &picture));
    const std::vector<bool> shape = OpaqueMask(picture, hint->sourceRect);
    const size_t width = static_cast<size_t>(hint->sourceRect.width);
    const size_t height = static_cast<size_t>(hint->sourceRect.height);
    ASSERT_EQ(width * height, shape.size());
    // Counts the filled pixels of one row; the casts give the iterators a signed offset.
    const auto opaqueInRow = [&](size_t row) {
        return std::count(shape.begin() + static_cast<long>(row * width),
                          shape.begin() + static_cast<long>((row + 1) * width), true);
    };
    // The shape is checked from top to foot: a shaft in the middle of the first row with clear
    // space beside it, then the wide head, then the tip.
    EXPECT_TRUE(shape[width / 2]) << "the shaft's top";
    EXPECT_FALSE(shape[0]) << "beside the shaft";
    // The row halfway down must have more than twice the filled pixels of the row a quarter down.
    // An arrow pointing up would have its head in the upper half.
    EXPECT_GT(opaqueInRow(height / 2), 2 * opaqueInRow(height / 4)) << "the head, wider than the shaft above it";
    // Looks one row above the last, so a tip that ends a pixel early still counts.
    EXPECT_TRUE(shape[(height - 2) * width + width / 2]) << "the tip, at the foot";
    EXPECT_FALSE(shape[(height - 1) * width]) << "beside the tip";
}

// Each army unit's portrait in the deck shows a figure of a colour of its own, at every awakening, far enough
// from every other unit's for a person to tell them apart: the deck's slots tell which unit each holds.
TEST_F(GeneratedSampleBundle, DrawsEachArmyUnitsPortraitInAColourOfItsOwn)
{
    constexpr int kUnits = 12, kAwakenings = 3;
    SpriteDataManager* portraits = SpriteDataManagerAtlas::GetInstance()->Get(BattleSprites::kArmyIconSet);
    ASSERT_NE(nullptr, portraits);
    port::DecodedImage picture;
    ASSERT_TRUE(DecodePicture(m_env.Bundle() + "/evolution_cha.png", &picture));
    // The least difference, summed over red, green and blue, that reads as another colour at a glance.
    constexpr int kApart = 60;
    // Units are compared within one awakening only; the same unit may keep its colour from one
    // awakening to the next.
    for (int awakening = 0; awakening < kAwakenings; ++awakening) {
        std::vector<const uint8_t*> colours;
        for (int unit = 0; unit < kUnits; ++unit) {
            // The portraits come in blocks of twelve, one block for each awakening: unit 3 of
            // awakening 2 is symbol 27.
            const VtSpriteNSymbol* portrait = portraits->GetSymbol(awakening * kUnits + unit);
            ASSERT_NE(nullptr, portrait);
            // The figure's body, in the middle of its box.
            const size_t x = static_cast<size_t>(portrait->sourceRect.x + portrait->sourceRect.width / 2);
            const size_t y = static_cast<size_t>(portrait->sourceRect.y + portrait->sourceRect.height / 2);
            // Keeps a pointer into the picture and not a copy, so the picture must stay as it is
            // until the comparison is done.
            colours.push_back(&picture.rgba[(y * picture.width + x) * 4]);
        }
        // Takes each pair once, 66 pairs for twelve units.
        for (int unit = 0; unit < kUnits; ++unit)
            for (int other = unit + 1; other < kUnits; ++other) {
                int difference = 0;
                // Sums the distances of the three channels: (200, 60, 60) and (60, 200, 60) are
                // 280 apart. The bytes are widened to int before the subtraction, so it cannot
                // wrap.
                for (int channel = 0; channel < 3; ++channel)
                    difference += std::abs(colours[unit][channel] - colours[other][channel]);
                EXPECT_GE(difference, kApart) << "units " << unit << " and " << other << ", awakening " << awakening;
            }
    }
}

// The tutorial script carries the lottery's first-time guide: each of its steps, drawn as the lottery draws it,
// writes its text in the player's language, in every offered language.
TEST_F(GeneratedSampleBundle, WritesTheLotterysGuideWithItsTextsInEveryOfferedLanguage)
{
    constexpr int kLotteryCategory = 10;
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // The guide is loaded once, before the first language is set, so the steps have to follow a
    // change of language without being loaded again.
    ASSERT_TRUE(tutorial->Initialize());
    tutorial->SetCategory(kLotteryCategory);
    for (int language : {0, 5, 6, 7}) {
        UserDataManager::GetInstance()->GetOptions()->languageIndex = language;
        const std::string code = UserDataManager::GetInstance()->GetLanguageCode();
        SCOPED_TRACE(code);
        const std::vector<std::string> guide = testsupport::SampleTexts::Words(code).lotteryGuide;
        // An empty guide would leave the steps unchecked.
        ASSERT_FALSE(guide.empty());
        for (size_t step = 0; step < guide.size(); ++step) {
            // Draws the step and then looks among the texts the string manager holds for the one
            // this language should show.
            tutorial->DrawStepIndex(static_cast<int>(step));
            const std::vector<std::string> texts = StringManager::GetInstance()->GetTexts();
            EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), guide[step])) << "step " << step;
        }
    }
    // Drawing the steps must not count as having gone through the guide.
    EXPECT_FALSE(tutorial->IsCategoryComplete(kLotteryCategory));
    // Drops the manager, so that a later test starts with a new one and not with this category
    // chosen.
    TutorialManager::DeleteInstance();
}

// The runs of three or more ASCII letters of a label, lower-cased, as the English-only words are counted; a
// run next to a letter beyond ASCII is part of a longer word.
std::vector<std::string> AsciiWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    bool foreign = false;
    // Goes one place past the end, where a space is put in, so a word at the very end is closed
    // like the others.
    for (size_t i = 0; i <= text.size(); ++i) {
        // Unsigned, because isalpha and tolower do not accept negative values and the bytes of
        // accented letters would be negative in a signed char.
        const auto c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        if (c >= 0x80 || std::isalpha(c)) {
            // One byte of 0x80 or more marks the whole run: "Zurück Los" gives only "los", since
            // "zur" and "ck" are no words by themselves.
            foreign = foreign || c >= 0x80;
            word += static_cast<char>(std::tolower(c));
            continue;
        }
        if (word.size() >= 3 && !foreign)
            words.push_back(word);
        word.clear();
        // The mark is for one run only; the next word starts without it.
        foreign = false;
    }
    return words;
}

// Every box of every sheet that shows a word in English shows one in each other offered language too, that
// language's: no word of the English table the language never uses, no letter the label font lacks. Each
// language's copies of the sheets differ from the bundle's own and exist only for sheets that show words.
TEST(GenSampleBundle, WritesEachLanguagesSheetsInItsOwnWords)
{
    TestRoots roots;
    ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, roots.Bundle()));
    std::vector<std::string> setFiles;
    // Sheets lie directly in the bundle's folder, so the subfolders are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(roots.Bundle()))
        if (entry.path().extension() == ".vt")
            setFiles.push_back(entry.path().filename().string());
    for (const std::string& language : testsupport::SampleTexts::OfferedLanguages()) {
        if (language == "en")
            continue;
        SCOPED_TRACE(language);
        const std::set<std::string> englishOnly = testsupport::SampleTexts::EnglishOnlyWords(language);
        for (const std::string& setFile : setFiles) {
            SetFile set;
            ASSERT_TRUE(set.Read(roots.Bundle() + "/" + setFile)) << setFile;
            for (size_t index = 0; index < set.Symbols().size(); ++index) {
                const SetFile::Symbol& symbol = set.Symbols()[index];
                const int i = static_cast<int>(index);
                // Without a language the label is the English one. A box that shows no English
                // word needs none in the other languages either.
                if (SheetLabeller::LabelOf(setFile, i, symbol.width, symbol.height).empty())
                    continue;
                const std::string label = SheetLabeller::LabelOf(setFile, i, symbol.width, symbol.height, language);
                // An empty label here means the word did not fit the box, even though the English
                // one did.
                EXPECT_FALSE(label.empty()) << setFile << " " << index << " has no room for its word";
                for (const std::string& word : AsciiWords(label))
                    EXPECT_EQ(0u, englishOnly.count(word)) << setFile << " " << index << " \"" << label << "\"";
                // Goes by letters and not by bytes, as an accented letter takes more than one
                // byte.
                for (char32_t letter : testsupport::LabelFont::Letters(label))
                    EXPECT_TRUE(testsupport::LabelFont::Has(letter))
                        << setFile << " " << index << " \"" << label << "\"";
            }
        }
        const std::vector<std::pair<std::string, std::string>> sheets =
            testsupport::LanguageSheets::Read(roots.Bundle(), language);
        EXPECT_FALSE(sheets.empty());
        for (const auto& [name, bytes] : sheets) {
            // The language's copy has the same file name as the sheet in the bundle's own folder,
            // so the two can be paired. A copy without such a partner fails.
            const std::string own = roots.Bundle() + "/" + std::filesystem::path(name).filename().string();
            ASSERT_TRUE(std::filesystem::exists(own)) << name;
            std::ifstream in(own, std::ios::binary);
            const std::string english((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A copy with the same bytes would show the English words, or no words at all.
            EXPECT_NE(english, bytes) << name << " shows what the bundle's own does";
        }
    }
}

// The boxes whose words were longest in some language show each language's word clear of their sides.
TEST(GenSampleBundle, KeepsTheLongestWordsClearOfTheirBoxesSides)
{
    TestRoots roots;
    ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, roots.Bundle()));
    const struct {
        const char* setFile;
        int index;
    } boxes[] = {{"lobby_button1.vt", 1}, {"lobby_button1.vt", 9}, {"ui_leafshop.vt", 43}};
    for (const auto& box : boxes) {
        SetFile set;
        ASSERT_TRUE(set.Read(roots.Bundle() + "/" + box.setFile)) << box.setFile;
        // at() stops the test with an exception if the sheet has fewer symbols than the box's
        // number asks for.
        const SetFile::Symbol& symbol = set.Symbols().at(static_cast<size_t>(box.index));
        for (const std::string& language : testsupport::SampleTexts::OfferedLanguages()) {
            SCOPED_TRACE(std::string(box.setFile) + " " + std::to_string(box.index) + " " + language);
            const testsupport::LabelBox text =
                SheetLabeller::LabelTextBox(box.setFile, box.index, symbol.width, symbol.height, language);
            // A width of 0 would pass both side checks below without a word being there.
            ASSERT_GT(text.width, 0) << "no word";
            // At least one pixel stays free on each side: in a box 60 wide, the text lies between
            // 1 and 59.
            EXPECT_GE(text.x, 1);
            EXPECT_LE(text.x + text.width, symbol.width - 1);
        }
    }
}

// The label font draws the accented capitals of French, German and Italian words, and the small letters as
// those capitals; a word is as wide as its letters, however many bytes each takes.
TEST(LabelFont, DrawsTheAccentedLettersOfEveryOfferedLanguage)
{
    for (const char* letters : {"ÉÈÊËÀÂÇÔÖÜÛÙÌÎÏÒÓßÄ", "éèêëàâçôöüûùìîïòóä"})
        for (char32_t letter : testsupport::LabelFont::Letters(letters))
            EXPECT_TRUE(testsupport::LabelFont::Has(letter)) << static_cast<unsigned>(letter);
    // Shows that Has can also answer no, without which the loop above would prove little.
    EXPECT_FALSE(testsupport::LabelFont::Has(U'\u0152')) << "a letter the font has no glyph for";
    // Letters are 5 wide with 1 between them, so n of them take 6 * n - 1: six letters make 35 and
    // seven make 41. "Straße" comes to 41 as well, its "ß" taking the room of two letters.
    const struct {
        const char* text;
        int width;
    } widths[] = {{"", 0}, {"A", 5}, {"É", 5}, {"Zurück", 35}, {"Vitesse", 41}, {"Straße", 41}};
    for (const auto& word : widths)
        EXPECT_EQ(word.width, testsupport::LabelFont::Width(word.text)) << word.text;
    // An accented capital is its own glyph, not its plain letter; the acute and the grave differ only in their mark.
    const std::string plain = "E", acute = "É", grave = "È";
    bool unlikePlain = false, sameLetter = true, otherMark = false;
    // Leaves out the last of the rows that an accent adds, so from there on the two accented
    // letters must be the same.
    const int markRows = testsupport::LabelFont::kMarkRows - 1;
    // The accent adds its rows on top, which is why the plain letter is read kMarkRows higher up
    // in the loop below.
    ASSERT_EQ(testsupport::LabelFont::Height(plain) + testsupport::LabelFont::kMarkRows,
              testsupport::LabelFont::Height(acute));
    for (int row = 0; row < testsupport::LabelFont::Height(acute); ++row) {
        for (int column = 0; column < 5; ++column) {
            const bool a = testsupport::LabelFont::Inked(acute, column, row);
            // In the accent's rows this asks for a row above the plain letter, a negative one.
            const bool plainInked =
                testsupport::LabelFont::Inked(plain, column, row - testsupport::LabelFont::kMarkRows);
            unlikePlain = unlikePlain || a != plainInked;
            const bool same = a == testsupport::LabelFont::Inked(grave, column, row);
            // Below the mark every pixel has to agree, while within the mark a single differing
            // pixel is enough to tell acute from grave.
            sameLetter = sameLetter && (row < markRows || same);
            otherMark = otherMark || (row < markRows && !same);
        }
    }
    EXPECT_TRUE(unlikePlain) << "the acute's letter";
    EXPECT_TRUE(sameLetter) << "the acute and the grave share their letter";
    EXPECT_TRUE(otherMark) << "the acute and the grave show their own marks";
}

} // namespace
