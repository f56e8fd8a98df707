#pragma once
// What the pet screen tests stand on: the lobby test bed, the loopback game server, a pet
// table of eight types with five level records each and their texts, and the collection
// screen driven frame by frame as the lobby drives it.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupType.h"
#include "game/lobby/pets/SceneLobbyLayerPetCollection.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/XmlReply.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pettest {

using Fields = testsupport::XmlReply::Fields;

constexpr int kPetTypes = 8;
constexpr int kToast = 19;

// The level record id of pet type t at level L.
int LevelRecord(int petType, int level);
int PetHp(int petType, int level);

// One "data" row of the collection reply: the pet type and the other fields given.
Fields Row(int petType, const Fields& more = {});
testsupport::XmlReply Collection(const std::vector<Fields>& rows);

class PetScreenFixture : public ::testing::Test {
  protected:
    using Pixels = testsupport::LobbyTestEnvironment::Pixels;

    explicit PetScreenFixture(Pixels pixels = Pixels::Unread) : env(pixels) {}

    void SetUp() override;
    void TearDown() override;

    // Opens the screen on this collection reply and runs it until the reply is read.
    void OpenScreen(const testsupport::XmlReply& reply);
    // One lobby frame: clocks, popups, the screen's buttons and update, then the drawing.
    void Frame();
    void Frames(int count);
    bool FramesUntil(const std::function<bool()>& done, double boundSeconds = testsupport::kWaitLimitSeconds);
    // Popups first, else the screen.
    void Touch(int phase, VtPoint at);
    void Tap(VtPoint at);
    void TapButton(const ButtonObject* button);
    // A cell's centre on the screen, with the list's scrolling.
    VtPoint CellCentre(const PetCollectionEntry& entry) const;
    int Requests(const std::string& script) const;
    std::vector<testsupport::PopupListing> PopupsOfType(int type) const;
    PetCollectionEntry* Entry(int petType) const { return layer->FindEntry(petType); }
    void SelectPet(int petType);
    // Gives the player a pet record.
    static void GivePet(int petType, int level, bool companion = false);

    static VtPoint Centre(const VtRect& rect)
    {
        return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }

    testsupport::LobbyTestEnvironment env;
    testsupport::FakeServer server;
    std::unique_ptr<SceneLobbyLayerPetCollection> layer;
};

} // namespace pettest
