/*
 * Prepares the game's shared managers for the pet tests and drives the popups and the collection
 * screen frame by frame. SetUp writes the texts, enters the loopback server as server 0 and fills
 * the pet table. A test then either calls OpenScreen or works with popups alone, in which case the
 * layer stays null and Frame skips it. Taps, waits and selections all advance through Frame, so
 * the screen's buttons and updates run in the same order everywhere. TearDown closes the screen
 * before the popups.
 */
#include "tests/game/lobby/pets/PetScreenFixture.h"

#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/Scroll.h"
#include "port/core/Settings.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/text/TextTableWriter.h"

#include <cstdio>

namespace pettest {

namespace {

// Record ids run without a gap from 50 (type 1, level 1) to 89 (type 8, level 5). The texts are
// kept per type, so the five levels of a pet share one.
void AddPetTable()
{
    GameDataTable* table = GameDataTable::GetInstance();
    for (int t = 1; t <= kPetTypes; ++t) {
        for (int level = 1; level <= 5; ++level) {
            CharacterProperty pet;
            pet.id = static_cast<int16_t>(LevelRecord(t, level));
            pet.hp = PetHp(t, level);
            pet.moveSpeed = 1.0f + 0.1f * level;
            pet.nearAttackMin = 100 * level;
            pet.nearAttackMax = 200 * level;
            std::snprintf(pet.name, sizeof pet.name, "Pet %d level %d", t, level);
            table->AddCharacter(&pet);
        }
        const std::string name = "Pet " + std::to_string(t);
        table->SetGameText(t, name.c_str(), ("About " + name + ".").c_str());
    }
}

} // namespace

int LevelRecord(int petType, int level)
{
    return (petType - 1) * 5 + level + 49;
}

// The level adds at most 500, so no two pairs of type and level share a value: type 3 at level 2
// has 3200.
int PetHp(int petType, int level)
{
    return 1000 * petType + 100 * level;
}

Fields Row(int petType, const Fields& more)
{
    Fields fields = {{"pettype", std::to_string(petType)}};
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

testsupport::XmlReply Collection(const std::vector<Fields>& rows)
{
    testsupport::XmlReply reply;
    for (const Fields& row : rows)
        reply.Row("data", row);
    return reply;
}

void PetScreenFixture::SetUp()
{
    testsupport::TextTableWriter()
        .Add("buy_not_blue", "Not enough blue.")
        .Add("buy_not_leaf", "Not enough leaf.")
        .Add("petshop_not_enough_blue", "Short of blue for this pet.")
        .Add("petshop_not_enough_leaf", "Short of leaf for this pet.")
        .Add("petmix_lv_fail", "Materials need level %d.")
        .Add("pet_sold_out", "This pet is sold out.")
        .Write(env.Bundle(), "string_en.xml");
    // Load needs the table written above, so the write has to come first.
    TextScript::GetInstance()->Load(0);
    port::Settings::Set("http_header_timeout", "5");
    ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
    UserDataManager* player = UserDataManager::GetInstance();
    player->SetUserSeq(42);
    // The player manager is shared by the tests of one process, so pets given by an earlier test
    // are dropped here.
    player->ClearPets();
    AddPetTable();
}

void PetScreenFixture::TearDown()
{
    if (layer)
        layer->Close();
    layer.reset();
    PopupManager::GetInstance()->CloseAll();
}

void PetScreenFixture::OpenScreen(const testsupport::XmlReply& reply)
{
    // Queued before Open, so that the answer is ready when the screen asks for its collection.
    server.QueueReply("pet_dogam", reply);
    layer = std::make_unique<SceneLobbyLayerPetCollection>(23, nullptr);
    ASSERT_TRUE(layer->Open());
    ASSERT_TRUE(FramesUntil([&] { return layer->IsReplyReceived() && PopupsOfType(kPopupNetworkIndicator).empty(); }));
    Frame();
}

void PetScreenFixture::Frame()
{
    env.Tick();
    PopupManager::GetInstance()->Update();
    if (layer) {
        layer->ButtonActions();
        layer->UpdateLayer();
        layer->DrawLayer();
    }
    PopupManager::GetInstance()->Draw();
}

void PetScreenFixture::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        Frame();
}

bool PetScreenFixture::FramesUntil(const std::function<bool()>& done, double boundSeconds)
{
    return testsupport::ReplyPump::Until(
        done, [this] { Frame(); }, boundSeconds);
}

void PetScreenFixture::Touch(int phase, VtPoint at)
{
    if (!env.Touch(phase, at) && layer)
        layer->TouchLayer();
}

void PetScreenFixture::Tap(VtPoint at)
{
    Touch(testsupport::LobbyTestEnvironment::kBegan, at);
    // A frame between the phases lets the press be handled before the release, so a whole tap
    // costs two frames.
    Frame();
    Touch(testsupport::LobbyTestEnvironment::kEnded, at);
    Frame();
}

void PetScreenFixture::TapButton(const ButtonObject* button)
{
    ASSERT_NE(nullptr, button);
    Tap(Centre(button->GetRect()));
}

VtPoint PetScreenFixture::CellCentre(const PetCollectionEntry& entry) const
{
    const VtRect view = layer->GetListScroll()->GetViewRect();
    const VtPoint centre = Centre(entry.button->GetRect());
    // The cell's rectangle is relative to the list's content. A centre at y 250, in a view that
    // starts at 100 and is scrolled by 80, lies on the screen at 250 + 100 - 80 = 270. Only
    // vertical scrolling is taken off.
    return VtPoint::Make(centre.x + view.x, centre.y + view.y - layer->GetListScroll()->GetOffset().y);
}

int PetScreenFixture::Requests(const std::string& script) const
{
    int count = 0;
    for (const testsupport::FakeRequestRecord& request : server.Requests())
        count += request.script == script;
    return count;
}

std::vector<testsupport::PopupListing> PetScreenFixture::PopupsOfType(int type) const
{
    std::vector<testsupport::PopupListing> found;
    for (const testsupport::PopupListing& popup : testsupport::PopupInspector::List()) {
        if (popup.type == type)
            found.push_back(popup);
    }
    return found;
}

void PetScreenFixture::SelectPet(int petType)
{
    PetCollectionEntry* entry = Entry(petType);
    ASSERT_NE(nullptr, entry);
    // ForceClick needs no touch point, so a cell scrolled out of view can be picked too. The
    // selection is checked after a frame, in which the screen runs its button actions.
    entry->button->ForceClick();
    Frame();
    ASSERT_EQ(entry, layer->GetSelected());
}

void PetScreenFixture::GivePet(int petType, int level, bool companion)
{
    PetRecord pet;
    pet.petType = static_cast<uint8_t>(petType);
    pet.petLevel = static_cast<uint8_t>(level);
    pet.dataTableId = static_cast<int16_t>(LevelRecord(petType, level));
    pet.selected = companion ? 1 : 0;
    UserDataManager::GetInstance()->SetPet(pet);
}

} // namespace pettest
