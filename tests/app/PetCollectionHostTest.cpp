// The whole program from the home screen's pet entry to the pet collection drawn from the
// game server's reply, ending with a picture of the screen.

#include "engine/scene/RXProjectSceneMain.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/lobby/SceneLobby.h"
#include "game/lobby/pets/PetCollectionEntry.h"
#include "game/lobby/pets/SceneLobbyLayerPetCollection.h"
#include "port/core/Settings.h"
#include "port/graphics/PngWriter.h"
#include "tests/app/SettleFrames.h"
#include "tests/support/app/SceneHostHarness.h"
#include "tests/support/app/SceneIndex.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/player/SaveDataExpectation.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/PetSpriteFixtures.h"
#include "tests/support/sprites/PopupSpriteFixtures.h"
#include "tests/support/tables/MinimumGameData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using testsupport::LobbySpriteFixtures;
using testsupport::PetSpriteFixtures;

// The layer id the opened screen has to report, so a tap that opened some other layer of the lobby
// does not pass.
constexpr int kPetLayer = 23;
// The home screen's pet entry: picture 19 at the bottom-right anchor plus (-75, -72).
constexpr int kPetEntryPicture = 19;
// The picture set of the pet icons. Its pictures count from 0 while pet types count from 1, so pet
// type 2 is looked up as picture 1.
constexpr int kPetIcons = 207;

SceneLobby* HostLobby()
{
    // The cast gives null both when there is no scene and when the current scene is not the lobby,
    // so callers can use the result as a check.
    return dynamic_cast<SceneLobby*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

SceneLobbyLayerPetCollection* PetScreen()
{
    // Looks the layer up afresh on each call and gives null until the collection is the lobby's
    // current layer, which lets the wait in ShowPets poll it while the screen is still opening.
    SceneLobby* lobby = HostLobby();
    return lobby ? dynamic_cast<SceneLobbyLayerPetCollection*>(lobby->GetLayer()) : nullptr;
}

// Pet type 2's level-1 record, next to pet type 1's in the minimum tables.
void AddSecondPet()
{
    CharacterProperty pet;
    pet.id = testsupport::MinimumGameData::kFirstPet + 5;
    pet.hp = 2100;
    GameDataTable::GetInstance()->AddCharacter(&pet);
}

bool Shows(const testsupport::BoxColor& box, const testsupport::Rgba& pixel)
{
    // A box colour has no alpha, so the comparison adds an opaque 255. The last argument, 4, is
    // the tolerance.
    return testsupport::InkRow::Near({box.r, box.g, box.b, 255}, pixel, 4);
}

// With a local save waiting, the collection request goes up after the save: the screen counts
// as answered only once its own collection arrived, not on the save's reply.
void ShowPets(bool localSaveWaiting)
{
    testsupport::SceneHostHarness harness;
    testsupport::LobbyTestEnvironment::PrepareGameFiles(harness.Bundle());
    ASSERT_TRUE(PetSpriteFixtures::Write(harness.Bundle()));
    AddSecondPet();
    testsupport::PlayerStateBuilder().Values().PetCombine(true);
    UserDataManager::GetInstance()->SetUserSeq(42);
    testsupport::FakeServer server;
    port::Settings::Set("http_header_timeout", "5");
    // Both the save and its reply are prepared before the program starts, so the upload is already
    // due when the collection is opened.
    if (localSaveWaiting) {
        testsupport::SetOwnSocialUser("p42", -1);
        UserDataManager::GetInstance()->SaveDataFile();
        server.QueueReply("save_data", testsupport::SaveDataExpectation::SaveDataReply(1));
    }
    // The first row is an owned pet at level 2. The second names only its type, so it must count
    // towards the total but not as owned: 2 in all, 1 owned.
    server.QueueReply("pet_dogam", testsupport::XmlReply()
                                       .Row("data", {{"pettype", "1"}, {"pethave", "1"}, {"petlv", "2"}})
                                       .Row("data", {{"pettype", "2"}}));

    harness.Start(RXProjectSceneMain::kSceneId);
    harness.Frame();
    RXProjectSceneMain::ChangeScene(kLobbyScene);
    harness.Frames(kSettleFrames);
    ASSERT_NE(nullptr, HostLobby());
    // Has to come before the tap, because the tap leads to the collection request that the fake
    // server must receive.
    testsupport::SceneHostHarness::UseOnlyGameServer(server.GameBase());
    // The entry's top-left corner is at (725, 408) on the 800 by 480 screen; half the picture's
    // size moves the tap to its centre.
    harness.TapAcrossFrames(800 - 75 + LobbySpriteFixtures::SymbolWidth(kPetEntryPicture) / 2.0,
                            480 - 72 + LobbySpriteFixtures::SymbolHeight(kPetEntryPicture) / 2.0);
    // The null check comes first because the layer may not exist yet during the first polls.
    // Frames keep running between polls so that the program can send its request and take in the
    // reply.
    ASSERT_TRUE(testsupport::ReplyPump::Until([] { return PetScreen() && PetScreen()->IsReplyReceived(); },
                                              [&] { harness.Frame(); }));
    EXPECT_EQ(2, PetScreen()->GetTotalCount());
    harness.Frames(kSettleFrames);
    // Fetched again after the settling frames instead of keeping an earlier pointer, since the
    // layer belongs to the lobby and could have changed meanwhile.
    SceneLobbyLayerPetCollection* screen = PetScreen();
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(kPetLayer, screen->GetLayerId());
    EXPECT_EQ(2, screen->GetTotalCount());
    EXPECT_EQ(1, screen->GetOwnedCount());
    // Each comparison adds 0 or 1, so requests for other scripts do not disturb the two counts. An
    // exact count of 1 also catches a request sent twice.
    int collectionRequests = 0, saveUploads = 0;
    for (const testsupport::FakeRequestRecord& request : server.Requests()) {
        collectionRequests += request.script == "pet_dogam";
        saveUploads += request.script == "save_data";
    }
    EXPECT_EQ(1, collectionRequests);
    if (localSaveWaiting) {
        EXPECT_EQ(1, saveUploads);
    }

    // The panel, then each cell's pet icon; the owned pet carries the owned mark.
    EXPECT_TRUE(Shows(PetSpriteFixtures::ScreenColor(PetSpriteFixtures::kListSet, 0), harness.PixelAt(400, 300)));
    for (int petType : {1, 2}) {
        const PetCollectionEntry* entry = screen->FindEntry(petType);
        ASSERT_NE(nullptr, entry) << "pet " << petType;
        const VtRect cell = entry->button->GetRect();
        // Cell rectangles are relative to the panel, whose top-left corner is at (234, 112). A
        // cell at (10, 20) would therefore start at (244, 132) on the screen.
        const double left = 400 - 166 + cell.x, top = 290 - 178 + cell.y;
        EXPECT_TRUE(Shows(testsupport::PopupSpriteFixtures::LotteryColor(kPetIcons, petType - 1),
                          harness.PixelAt(left + 67, top + 67)))
            << "pet " << petType;
        const PetSpriteFixtures::Box owned = PetSpriteFixtures::ScreenBox(21);
        // Comparing two truth values tests both directions: the mark has to be there for pet type
        // 1 and has to be missing for pet type 2.
        EXPECT_EQ(petType == 1, Shows(PetSpriteFixtures::ScreenColor(PetSpriteFixtures::kListSet, 21),
                                      harness.PixelAt(left + owned.centreX, top + owned.centreY)))
            << "pet " << petType;
    }

    // An unset or empty variable falls back to a folder under the working directory. Both tests
    // write the same pets.png, so the later run replaces the earlier picture.
    const char* output = std::getenv("GLIMMERFOLK_TEST_OUTPUT");
    const std::string folder = output && *output ? output : "test-output";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(port::PngWriter::Write(folder + "/pets.png", 800, 480, harness.Pixels()));
}

TEST(PetCollection, HostShowsPets)
{
    ShowPets(false);
}

TEST(PetCollection, HostShowsPetsAfterUploadingAWaitingSave)
{
    ShowPets(true);
}

} // namespace
