/*
 * Checks, type by type, which class the popup manager creates and which of its calls take effect,
 * with a table of expected answers as the reference. The first test opens each type alone, probes
 * it, marks it finished and sees whether a frame closes it. The second passes items, shop entries,
 * upgrades and level-up targets through the manager, then looks for them in the item popup, in a
 * popup of another type and through a closed handle. Throughout, an accepted hand-over answers 0
 * and a refused one answers the type of the popup that refused it.
 */
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/foundation/popups/PopupItemBase.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/items/ItemUpgradeInfo.h"
#include "game/items/ItemUpgradeResult.h"
#include "game/items/shop/ItemShopContents.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/recorders/RecordingItemPopup.h"
#include "tests/support/app/testbeds/PopupTestEnvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::PopupInspector;
using testsupport::PopupTestEnvironment;

// A kBase row expects a popup that is neither a window nor an item popup; CheckClass tests both
// casts.
enum Class { kBase, kWindow, kItem };

// The table of popup types: the class (or the base standing in for it) and which manager
// queries reach it. Queries: a add button, c clicks, k check box (window types); i button
// id, s item sequence number (item types). Self: closed once it has finished. Type 38 finishes
// only through its own close button, so the manager keeps it here (its own tests close it).
struct TypeRow {
    int type;
    Class base;
    const char* queries;
    bool self;
};

// Holds each type from 0 to 50 once, in order. As an example of a row, 23 with "ak" takes an added
// button and a check box but reports no clicks, and stays open after it has finished; 48 with "ac"
// takes a button, reports its click, has no check box and is closed by the manager.
const TypeRow kTypes[] = {
    {0, kBase, "", false},       {1, kWindow, "ack", false},  {2, kWindow, "ack", true},   {3, kBase, "", true},
    {4, kItem, "is", false},     {5, kItem, "is", false},     {6, kItem, "is", false},     {7, kItem, "is", false},
    {8, kItem, "s", false},      {9, kItem, "i", false},      {10, kWindow, "ack", false}, {11, kItem, "i", false},
    {12, kItem, "i", false},     {13, kWindow, "ack", false}, {14, kWindow, "ack", false}, {15, kWindow, "ack", false},
    {16, kWindow, "ack", false}, {17, kWindow, "ack", false}, {18, kBase, "", false},      {19, kBase, "", true},
    {20, kWindow, "ack", false}, {21, kWindow, "", false},    {22, kWindow, "ack", false}, {23, kWindow, "ak", false},
    {24, kWindow, "ak", false},  {25, kWindow, "ak", false},  {26, kWindow, "ak", false},  {27, kWindow, "ak", false},
    {28, kWindow, "ak", false},  {29, kWindow, "ak", false},  {30, kWindow, "ak", false},  {31, kWindow, "", false},
    {32, kWindow, "ak", false},  {33, kWindow, "ak", false},  {34, kWindow, "", false},    {35, kWindow, "", false},
    {36, kWindow, "", false},    {37, kBase, "", true},       {38, kWindow, "", false},    {39, kWindow, "", true},
    {40, kItem, "i", false},     {41, kBase, "", false},      {42, kWindow, "", false},    {43, kWindow, "a", true},
    {44, kWindow, "ac", false},  {45, kBase, "", true},       {46, kBase, "", true},       {47, kBase, "", true},
    {48, kWindow, "ac", true},   {49, kWindow, "c", false},   {50, kBase, "", true},
};

bool Answers(const TypeRow& row, char query)
{
    // The query must be a real letter: strchr also finds the terminating zero, so '\0' would count
    // as answered in every row.
    return std::strchr(row.queries, query) != nullptr;
}

PopupManager* Popups()
{
    return PopupManager::GetInstance();
}

PopupItemBase* ItemPopup(PopupHandle handle)
{
    // Gives null for a closed handle as well as for a popup that isn't an item popup, so callers
    // that use the result directly need an open item type.
    return dynamic_cast<PopupItemBase*>(Popups()->FindPopup(handle));
}

void CheckClass(const TypeRow& row, PopupHandle handle)
{
    PopupBase* popup = Popups()->FindPopup(handle);
    // A failed ASSERT leaves only this function, which has to return void for it; the caller
    // carries on.
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(row.type, popup->GetType());
    EXPECT_EQ(row.base == kItem, dynamic_cast<PopupItemBase*>(popup) != nullptr);
    EXPECT_EQ(row.base == kWindow, dynamic_cast<PopupWindow*>(popup) != nullptr);
    // The lookup by type is sure to find this popup because the test keeps just one open at a
    // time.
    EXPECT_EQ(popup, Popups()->FindPopupByType(row.type));
    EXPECT_EQ(row.base == kWindow, Popups()->FindPopupAs<PopupWindow>(handle, row.type) != nullptr);
    // Asking for the next type number has to fail although the cast to PopupBase would succeed, so
    // the type is compared as well as the class.
    EXPECT_EQ(nullptr, Popups()->FindPopupAs<PopupBase>(handle, row.type + 1));
}

// A popup may bring buttons of its own, and a full row refuses the added one (logged): either
// way the manager's AddButton reached it only when the buttons changed or the refusal came.
void CheckWindowQueries(const TypeRow& row, PopupHandle handle, const testsupport::LogCapture& log)
{
    // Taken before the call, because some types come with buttons and only a change in the list
    // shows that the new one arrived.
    const std::vector<int> ownButtons = PopupInspector::Find(handle)->ButtonIds();
    // The log keeps growing over all the rows. Only lines written from here on are searched, or a
    // refusal from an earlier type would count for this one.
    const size_t logLines = log.Count();
    Popups()->AddButton(handle, 11);
    Popups()->AddCheckBox(handle);
    const testsupport::PopupListing listing = *PopupInspector::Find(handle);
    bool refused = false;
    const std::vector<std::string> lines = log.Lines();
    for (size_t i = logLines; i < lines.size(); ++i)
        refused = refused || lines[i].find("no room for button 11") != std::string::npos;
    EXPECT_EQ(Answers(row, 'a'), listing.ButtonIds() != ownButtons || refused);
    EXPECT_EQ(Answers(row, 'k'), listing.hasCheckBox);
    // Clicks are checked only where button 11 exists and can be clicked. Type 49 reports clicks
    // but takes no added button, so this part runs for it only if it has an 11 of its own.
    if (PopupInspector::ClickButton(handle, 11)) {
        EXPECT_EQ(Answers(row, 'c'), Popups()->IsButtonClicked(handle, 11));
    }
}

// The card's own buttons (sale and close) let the button-id query show: the first button
// other than the close button takes the new id.
void CheckItemQueries(const TypeRow& row, PopupHandle handle)
{
    PopupItemBase* item = ItemPopup(handle);
    item->CreateButtons();
    Popups()->AddButton(handle, 35);
    // The added id replaces 21 and isn't appended: a type with "i" ends with 35 and 104, any other
    // keeps 21 and 104.
    EXPECT_EQ(Answers(row, 'i') ? std::vector<int>({35, 104}) : std::vector<int>({21, 104}),
              PopupInspector::Find(handle)->ButtonIds());
    item->SetItemSeq(42);
    // The number was set on the popup itself, so a -1 here, as for type 9, comes from the
    // manager's choice of types and not from an empty card.
    EXPECT_EQ(Answers(row, 's') ? 42 : -1, Popups()->GetItemSeq(handle));
    EXPECT_FALSE(Popups()->IsButtonClicked(handle, 35));
}

TEST(PopupTypes, EachTypeOpensItsClassAndAnswersItsQueries)
{
    PopupTestEnvironment env;
    for (const TypeRow& row : kTypes) {
        SCOPED_TRACE("type " + std::to_string(row.type));
        const PopupHandle handle = Popups()->OpenPopup(row.type, 20, "");
        CheckClass(row, handle);
        if (row.base == kItem)
            CheckItemQueries(row, handle);
        else
            CheckWindowQueries(row, handle, env.Log());
        // Each row is marked finished, but only those with self set may be gone after the frame.
        // Type 38 therefore has to stay open here.
        Popups()->FindPopup(handle)->SetFinished(true);
        env.Frame();
        EXPECT_EQ(!row.self, Popups()->FindPopup(handle) != nullptr);
        // Removes what the frame left open, so that the next row starts with an empty manager.
        Popups()->CloseAll();
    }
}

// The property record and the items use the same kind and index, which ties the two together.
constexpr int kItemKind = 2;
constexpr int kItemIndex = 9;

ItemData Item(int seq)
{
    ItemData item;
    // The tests use 77 for the item that is in the user's data and -1 for one without a number of
    // its own.
    item.databaseSequenceNumber = seq;
    item.kind = kItemKind;
    item.itemIndex = kItemIndex;
    item.grade = 1;
    return item;
}

// The item's property record and the owned item 77.
void AddItemRecords()
{
    ItemProperty property;
    property.kind = kItemKind;
    property.index = kItemIndex;
    ItemPropertyManager::GetInstance()->AddItemProperty(&property);
    UserDataManager::GetInstance()->AddItem(Item(77), false);
}

// The card fills its line and buttons from what it is handed; the hand-overs that only the
// later item popups act on are checked on a recording item popup of the type.
TEST(PopupTypes, ItemHandOversReachTheItemPopup)
{
    PopupTestEnvironment env;
    AddItemRecords();
    using testsupport::RecordingItemPopup;
    using Received = RecordingItemPopup::Received;
    auto card = [](PopupHandle h) { return ItemPopup(h); };
    auto buttons = [](PopupHandle h) { return PopupInspector::Find(h)->ButtonIds(); };
    // Answers false when the handle has no recording popup and runs the test only on one that was
    // found, so the checks needn't handle null.
    auto got = [](PopupHandle h, const std::function<bool(const Received&)>& test) {
        const RecordingItemPopup* popup = RecordingItemPopup::Find(h);
        return popup && test(popup->Got());
    };
    ItemShopContents contents;
    contents.shopSequenceNumber = 501;
    ItemUpgradeInfo info;
    info.itemSequenceNumber = 77;
    ItemUpgradeResult result;
    result.levelAfter = 4;
    // The values rise from 1 to 10, so looking at the first and last entry shows that the whole
    // array arrived in order.
    const int seqs[PopupManager::kAutoEquipSeqCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // One row per hand-over: hand makes the manager call and returns its answer, received looks
    // for the effect. With recorded set, the popup is a recording one that stores what it gets;
    // otherwise the real card is opened and judged by its entries and buttons. The lambdas refer
    // to the locals above, which have to outlive the table.
    const struct {
        const char* call;
        int type;
        bool recorded;
        std::function<int(PopupHandle)> hand;
        std::function<bool(PopupHandle)> received;
    } cases[] = {
        {"owned item", 4, false, [](PopupHandle h) { return Popups()->SetPopupItem(h, Item(-1), 1); },
         [&](PopupHandle h) {
             // Item -1 handed over with 1 fills one entry and brings only buttons 11 and 104.
             return card(h)->GetEntryCount() == 1 && card(h)->GetItemSeq() == -1 &&
                    buttons(h) == std::vector<int>({11, 104});
         }},
        {"listed item", 4, false, [](PopupHandle h) { return Popups()->SetPopupItem(h, Item(77), -1); },
         [&](PopupHandle h) {
             // Item 77 handed over with -1 brings four buttons, with 104 last as in the other
             // rows.
             return card(h)->GetEntryCount() == 1 && card(h)->GetItemSeq() == 77 &&
                    buttons(h) == std::vector<int>({21, 23, 29, 104});
         }},
        {"re-roll item", 7, true, [](PopupHandle h) { return Popups()->SetPopupItem(h, Item(77), 1); },
         [&](PopupHandle h) {
             // Type 7 accepts an item here and a shop entry in a later row, so each row checks
             // only its own field.
             return got(h, [](const Received& r) { return r.item && r.item->databaseSequenceNumber == 77; });
         }},
        {"shop entry", 6, true, [&](PopupHandle h) { return Popups()->SetShopContents(h, contents); },
         [&](PopupHandle h) {
             return got(h,
                        [](const Received& r) { return r.shopContents && r.shopContents->shopSequenceNumber == 501; });
         }},
        {"re-roll shop entry", 7, true, [&](PopupHandle h) { return Popups()->SetShopContents(h, contents); },
         [&](PopupHandle h) {
             return got(h,
                        [](const Received& r) { return r.shopContents && r.shopContents->shopSequenceNumber == 501; });
         }},
        {"upgrade offer", 5, true, [&](PopupHandle h) { return Popups()->SetUpgradeInfo(h, info); },
         [&](PopupHandle h) {
             return got(h, [](const Received& r) { return r.upgradeInfo && r.upgradeInfo->itemSequenceNumber == 77; });
         }},
        {"upgrade result", 8, true, [&](PopupHandle h) { return Popups()->SetUpgradeResult(h, result); },
         [&](PopupHandle h) {
             return got(h, [](const Received& r) { return r.result && r.result->levelAfter == 4; });
         }},
        {"auto-equip items", 11, true, [&](PopupHandle h) { return Popups()->SetAutoEquipItems(h, seqs); },
         [&](PopupHandle h) {
             return got(
                 h, [](const Received& r) { return r.itemSeqs && (*r.itemSeqs)[0] == 1 && (*r.itemSeqs)[9] == 10; });
         }},
        {"buttons", 4, false, [](PopupHandle h) { return Popups()->CreateItemPopupButtons(h); },
         [&](PopupHandle h) {
             // These are the same two buttons that CreateButtons gives when it is called on the
             // card directly.
             return buttons(h) == std::vector<int>({21, 104});
         }},
        {"army", 12, true, [](PopupHandle h) { return Popups()->SetLevelUpTarget(h, true, 3); },
         [&](PopupHandle h) { return got(h, [](const Received& r) { return r.army == 3 && !r.skill; }); }},
        {"skill", 12, true, [](PopupHandle h) { return Popups()->SetLevelUpTarget(h, false, 6); },
         [&](PopupHandle h) { return got(h, [](const Received& r) { return r.skill == 6 && !r.army; }); }},
    };
    for (const auto& c : cases) {
        // The other popup is opened the same way as the first, so a recording row tests its
        // refusal on a recording popup too.
        auto open = [&c](int type) {
            return c.recorded ? RecordingItemPopup::Open(type) : Popups()->OpenPopup(type, 20, "");
        };
        const PopupHandle handle = open(c.type);
        EXPECT_EQ(0, c.hand(handle)) << c.call;
        EXPECT_TRUE(c.received(handle)) << c.call;
        // Another type keeps nothing and answers its own type; a closed handle answers 0.
        const int otherType = c.type == 9 ? 40 : 9;
        const PopupHandle other = open(otherType);
        EXPECT_EQ(otherType, c.hand(other)) << c.call;
        EXPECT_FALSE(c.received(other)) << c.call;
        Popups()->CloseAll();
        // Only the answer is checked for the closed handle; received would look up a card that no
        // longer exists.
        EXPECT_EQ(0, c.hand(handle)) << c.call;
    }
    // A last argument of 0, next to the 1 and -1 used above, must also store the item, and the
    // number is read back through the manager this time.
    EXPECT_EQ(77, [&] {
        const PopupHandle handle = Popups()->OpenPopup(4, 20, "");
        Popups()->SetPopupItem(handle, Item(77), 0);
        return Popups()->GetItemSeq(handle);
    }());
}

TEST(PopupTypes, WindowPopupsAnswerItemHandOversWithTheirType)
{
    PopupTestEnvironment env;
    const PopupHandle message = Popups()->OpenPopup(1, 20, "");
    // The refusal is the popup's type, 1, for each of the three hand-overs. The sequence number is
    // -1 and not the 5 just offered, so nothing of the item was kept.
    EXPECT_EQ(1, Popups()->SetPopupItem(message, Item(5), 1));
    EXPECT_EQ(1, Popups()->SetShopContents(message, ItemShopContents()));
    EXPECT_EQ(1, Popups()->SetLevelUpTarget(message, true, 3));
    EXPECT_EQ(-1, Popups()->GetItemSeq(message));
    EXPECT_EQ(1, Popups()->GetCount());
}

} // namespace
