#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/sprite/VtSpriteNAnimation.h"
#include "engine/sprite/VtSpriteNFrame.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/startup/CutScene.h"
#include "port/core/Paths.h"
#include "port/plist/ResourceBundle.h"
#include "port/ui/views/Image.h"
#include "sdk/core/CVConfiguration.h"
#include "tests/support/app/FrameClock.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/testbeds/SpriteTestEnvironment.h"
#include "tests/support/sdk/SdkBundleFixture.h"
#include "tests/support/sprites/BattleSprites.h"
#include "tests/support/sprites/CinemaSpriteFixtures.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/ShopSpriteFixtures.h"
#include "tests/support/sprites/SocialSpriteFixtures.h"
#include "tests/support/sprites/TerrainImageFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

using testsupport::BattleSprites;
using testsupport::TerrainImageFixtures;

constexpr int kLogoSprite = 184;

// `options` go before the folder, as given (the tests' own words, no quoting needed).
int RunTool(const std::string& folder, const std::string& options = "")
{
    const std::string command =
        std::string("'") + GEN_SAMPLE_BUNDLE_PATH + "' " + options + " '" + folder + "' > /dev/null 2>&1";
    return std::system(command.c_str());
}

TEST(GenSampleBundle, WritesALogoTheLogoSceneDraws)
{
    testsupport::SpriteTestEnvironment env;
    ASSERT_EQ(0, RunTool(env.Bundle()));
    GameDataTable::GetInstance()->Initialize();
    SpriteDataManager* logo = SpriteDataManagerAtlas::GetInstance()->Get(kLogoSprite);
    ASSERT_NE(nullptr, logo);
    ASSERT_NE(nullptr, logo->GetAnimation(0));

    Vtgraphic_Clear(1, 1, 1);
    EXPECT_EQ(0, logo->DrawAnimation(0, 0.5, 0, 400, 240, 0, 0, 0, 0.8, 0.8, 1, 0));
    const testsupport::Rgba middle = env.Gl().LogicalPixelAt(400, 240);
    EXPECT_FALSE(middle.r > 250 && middle.g > 250 && middle.b > 250) << "the logo covers the middle";
    const testsupport::Rgba corner = env.Gl().LogicalPixelAt(5, 5);
    EXPECT_TRUE(corner.r > 250 && corner.g > 250 && corner.b > 250);
}

TEST(GenSampleBundle, WritesTheBattleSetsUnderTheirSpriteIds)
{
    testsupport::SpriteTestEnvironment env;
    ASSERT_EQ(0, RunTool(env.Bundle()));
    GameDataTable::GetInstance()->Initialize();
    for (int id : {BattleSprites::kCharacterSet, BattleSprites::kUnitSet, BattleSprites::kEffectSet,
                   BattleSprites::kHitEffectSet, BattleSprites::kBaseSet, BattleSprites::kFirstBackgroundSet,
                   BattleSprites::kFirstBackgroundSet + 3, BattleSprites::kPropSet}) {
        SpriteDataManager* set = SpriteDataManagerAtlas::GetInstance()->Get(id);
        ASSERT_NE(nullptr, set) << id;
        const int last = BattleSprites::AnimationCount(id) - 1;
        ASSERT_NE(nullptr, set->GetAnimation(last)) << id;
        EXPECT_EQ(BattleSprites::kDefaultLength, set->GetAnimation(last)->totalDuration) << id;
        EXPECT_EQ(nullptr, set->GetAnimation(last + 1)) << id;
    }
    VtGraphicResourceManager2D& textures = VtGraphic2D::GetInstance()->ResourceManager();
    for (const std::string& name : {TerrainImageFixtures::GroundName(0), TerrainImageFixtures::GroundName(3),
                                    TerrainImageFixtures::WaterName(1), TerrainImageFixtures::WaterName(10)})
        EXPECT_NE(nullptr, textures.Image_Load(name.c_str())) << name;
}

TEST(GenSampleBundle, WritesThePopupResourcesWithEveryTextAndImage)
{
    testsupport::TestRoots roots;
    ASSERT_EQ(0, RunTool(port::Paths::Bundle()));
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
    std::vector<Picture> pictures = {{"top_bar.png", 800, 45},          {"modal_close_default.png", 45, 45},
                                     {"modal_close_touch.png", 45, 45}, {"modal_back_default.png", 45, 45},
                                     {"modal_back_touch.png", 45, 45},  {"ImageIconNotShow", 100, 80}};
    for (const char* style : {"b_", "w_"}) {
        const std::string prefix = style;
        for (const Picture& styled :
             {Picture{"bottom_bar.png", 720, 45}, Picture{"close_default.png", 62, 33},
              Picture{"close_touch.png", 62, 33}, Picture{"check_off.png", 32, 33}, Picture{"check_on", 32, 33}})
            pictures.push_back({prefix + styled.name, styled.width, styled.height});
    }
    for (const Picture& picture : pictures) {
        std::shared_ptr<const port::ui::Image> image =
            port::ui::Image::Named("CVPopupResources.bundle/images/" + picture.name);
        ASSERT_NE(nullptr, image) << picture.name;
        EXPECT_EQ(picture.width, image->Width()) << picture.name;
        EXPECT_EQ(picture.height, image->Height()) << picture.name;
    }
}

TEST(GenSampleBundle, WritesTheBannerResourcesForBothSkins)
{
    testsupport::TestRoots roots;
    ASSERT_EQ(0, RunTool(port::Paths::Bundle()));
    std::shared_ptr<port::ResourceBundle> bundle = port::ResourceBundle::Named("BannerResource");
    ASSERT_NE(nullptr, bundle);
    for (const char* key :
         {"CVBannerNetworkError", "CVBannerDialogDownloadGameMessage", "CVBannerDialogDownloadGameNegativeText",
          "CVBannerDialogDownloadGamePositiveText", "CVBannerDialogStartGameMessage",
          "CVBannerDialogStartGameNegativeText", "CVBannerDialogStartGamePositiveText"})
        EXPECT_FALSE(bundle->Text(key).empty()) << key;
    EXPECT_NE(nullptr, port::ui::Image::Named("BannerResource.bundle/exit.png"));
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
    ASSERT_EQ(0, RunTool(port::Paths::Bundle()));
    std::shared_ptr<port::ResourceBundle> achievement = port::ResourceBundle::Named("CVAchievementResources");
    ASSERT_NE(nullptr, achievement);
    for (const char* key :
         {"achievement_dialog_network_error", "achievement_dialog_downloadgame_message",
          "achievement_dialog_downloadgame_negative_button_text",
          "achievement_dialog_downloadgame_positive_button_text", "achievement_dialog_startgame_message",
          "achievement_dialog_startgame_negative_button_text", "achievement_dialog_startgame_positive_button_text"})
        EXPECT_FALSE(achievement->Text(key).empty()) << key;
    ASSERT_NE(nullptr, port::ResourceBundle::Named("CVCouponResources"));
    for (const char* folder : {"CVAchievementResources.bundle/images/", "CVCouponResources.bundle/images/"})
        for (const char* name : {"top_bar.png", "modal_close_default.png", "modal_close_touch.png",
                                 "modal_back_default.png", "modal_back_touch.png"})
            EXPECT_NE(nullptr, port::ui::Image::Named(std::string(folder) + name)) << folder << name;
}

TEST(GenSampleBundle, WritesTheLobbySetsUnderTheirSpriteIds)
{
    using testsupport::LobbySpriteFixtures;
    testsupport::SpriteTestEnvironment env;
    ASSERT_EQ(0, RunTool(env.Bundle()));
    GameDataTable::GetInstance()->Initialize();
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    for (int id : {LobbySpriteFixtures::kCampSet, LobbySpriteFixtures::kSecondCampSet}) {
        ASSERT_NE(nullptr, atlas->Get(id)) << id;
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
    EXPECT_EQ(3u, itemPopups->GetFrame(LobbySpriteFixtures::kTitlePlate)->layers.size());
    EXPECT_EQ(LobbySpriteFixtures::ItemPopupFrame(0).width, itemPopups->GetFrameRect(0).width);
    EXPECT_NE(nullptr, itemPopups->GetAnimation(LobbySpriteFixtures::kWheelAnimations - 1));
}

TEST(GenSampleBundle, WritesTheSocialHubSetsAndKeepsTheInterfaceOnes)
{
    using testsupport::SocialSpriteFixtures;
    testsupport::SpriteTestEnvironment env;
    ASSERT_EQ(0, RunTool(env.Bundle()));
    GameDataTable::GetInstance()->Initialize();
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    SpriteDataManager* sheet = atlas->Get(187);
    ASSERT_NE(nullptr, sheet);
    EXPECT_NE(nullptr, sheet->GetAnimation(SocialSpriteFixtures::kSheetSymbols - 1));
    EXPECT_EQ(SocialSpriteFixtures::kRowHeight, sheet->GetFrameRect(12).height);
    ASSERT_NE(nullptr, atlas->Get(189));
    EXPECT_NE(nullptr, atlas->Get(189)->GetAnimation(SocialSpriteFixtures::kSmallSetSymbols - 1));
    // The currency bar's back button, 70 wide, not a plain 30 x 30 box.
    ASSERT_NE(nullptr, atlas->Get(185));
    EXPECT_EQ(70, atlas->Get(185)->GetFrameRect(3).width);
}

// One sheet 166 serves the currency shop and the cinema list.
TEST(GenSampleBundle, WritesTheShopSheetHoldingTheCinemaBoxes)
{
    using testsupport::ShopSpriteFixtures;
    testsupport::SpriteTestEnvironment env;
    ASSERT_EQ(0, RunTool(env.Bundle()));
    GameDataTable::GetInstance()->Initialize();
    SpriteDataManager* sheet = SpriteDataManagerAtlas::GetInstance()->Get(ShopSpriteFixtures::kSet);
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(ShopSpriteFixtures::BoxOf(ShopSpriteFixtures::kRow).width,
              sheet->GetFrameRect(ShopSpriteFixtures::kRow).width);
    EXPECT_EQ(ShopSpriteFixtures::BoxOf(ShopSpriteFixtures::kPrice).height,
              sheet->GetFrameRect(ShopSpriteFixtures::kPrice).height);
    EXPECT_EQ(testsupport::CinemaSpriteFixtures::kCardWidth, sheet->GetFrameRect(66).width);
}

TEST(GenSampleBundle, WritesTheAccountScreensTextsAndSpinner)
{
    testsupport::TestRoots roots;
    ASSERT_EQ(0, RunTool(roots.Bundle()));
    std::shared_ptr<port::ResourceBundle> bundle = port::ResourceBundle::Named("CVSignResources");
    ASSERT_NE(nullptr, bundle);
    const std::vector<std::string>& keys = testsupport::SdkBundleFixture::SignResourceKeys();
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
        std::shared_ptr<const port::ui::Image> image = port::ui::Image::Named(
            "CVSignResources.bundle/" + testsupport::SdkBundleFixture::SpinnerFramePath(frame));
        ASSERT_NE(nullptr, image);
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
TEST(GenSampleBundle, WritesMoviesThatPlayToTheirEnd)
{
    testsupport::SpriteTestEnvironment env;
    testsupport::FrameClock clock;
    ASSERT_EQ(0, RunTool(env.Bundle()));
    GameDataTable::GetInstance()->Initialize();
    for (int movie : {CutScene::kOpening, CutScene::kEnding}) {
        SCOPED_TRACE(movie);
        CutScene::RequestedScene = movie;
        CutScene scene;
        bool drawn = false;
        int frames = 0;
        for (; scene.IsRunning() && frames < 2000; ++frames) {
            clock.Frame(0.1);
            scene.Update();
            Vtgraphic_Clear(1, 1, 1);
            scene.Draw(0);
            const testsupport::Rgba middle = env.Gl().LogicalPixelAt(400, 240);
            drawn = drawn || middle.r > 40 || middle.g > 40 || middle.b > 40;
        }
        EXPECT_FALSE(scene.IsRunning());
        EXPECT_TRUE(drawn);
        EXPECT_GT(frames, movie == CutScene::kEnding ? 1200 : 50) << "the credits roll for 120 s";
    }
    EXPECT_FALSE(env.Log().Contains("CutScene::Read"));
}

TEST(GenSampleBundle, RefusesATargetThatIsAFile)
{
    testsupport::SpriteTestEnvironment env;
    env.WriteBundleFile("taken", "x");
    EXPECT_NE(0, RunTool(env.Bundle() + "/taken"));
}

TEST(GenSampleBundle, WritesTheCustomerSupportTextsAndImages)
{
    testsupport::TestRoots roots;
    ASSERT_EQ(0, RunTool(roots.Bundle()));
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
    for (const Case& given : {Case{"", "https://127.0.0.1:47018/div2"},
                              Case{"--publisher-url https://127.0.0.1:5001/div2", "https://127.0.0.1:5001/div2"}}) {
        testsupport::TestRoots roots;
        ASSERT_EQ(0, RunTool(roots.Bundle(), given.options)) << given.options;
        std::shared_ptr<CVConfiguration> configuration = CVConfiguration::sharedConfiguration();
        configuration->loadFromFile(std::string("corvanes_configuration"));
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
    const int status = RunTool(roots.Bundle(), "--publisher-url");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    EXPECT_FALSE(std::filesystem::exists(roots.Bundle() + "/corvanes_configuration.plist"));
}

} // namespace
