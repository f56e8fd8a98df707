/*
 * Sets up a purchase test on process-wide singletons, then drives it with frames, taps and
 * queries. The constructor writes sprites and texts into the bundle before it loads the texts,
 * adds the loopback server's address, and fills in the player and the store catalogue. A test then
 * uses Tap with Frame or FramesUntil to move the popups on, and reads the outcome through Newest,
 * CountOfType and RequestsOf. The player, the texts, the server list and the catalogue live in
 * singletons, not in the bed, so changing them through one bed changes them for the whole process.
 */
#include "tests/support/app/testbeds/OfferTestBed.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/scene/VantrelSceneManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/store/PurchaseResultReporter.h"
#include "port/core/Settings.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/sprites/EventSpriteFixtures.h"
#include "tests/support/text/TextTableWriter.h"

namespace testsupport {

OfferTestBed::OfferTestBed(std::initializer_list<int> storeIndexes, Pixels pixels) : m_env(pixels)
{
    // The scene manager switches the debug log off when it starts; the tests read the log.
    VantrelSceneManager::GetInstance();
    VtDebug_Enable(1);
    // The tests deliver every purchase outcome through the publisher bridge, so the billing
    // flow's register step is held unanswered.
    FakeReplyOptions held;
    // 600000 ms is ten minutes, far beyond the 5 s after which FramesUntil gives up, so no billing
    // answer arrives while a test waits. One held reply is queued for each purchase; a test that
    // starts more than kHeldBillingRegisters needs a higher count.
    held.headerDelayMs = 600000;
    for (int i = 0; i < kHeldBillingRegisters; ++i)
        m_server.QueueRawReply("cs_billing_regist_v3", "", held);
    EventSpriteFixtures::Write(m_env.Bundle());
    TextTableWriter()
        .Add("serv_msg_000", "No offer now.")
        .Add("serv_msg_002", "Not enough leaf.")
        .Add("serv_msg_015", "The purchase failed.")
        .Add("serv_msg_016", "The purchase was cancelled.")
        .Add("serv_msg_100", "No event goods now.")
        .Add("bls_purchase_successed", "Thank you for your purchase.")
        .Add("lure_window_close", "Leave the offer?")
        .Add("sold_out", "Sold out, the offer ends.")
        .Add("purchase_coin_fail", "Not enough leaf for blue.")
        .Add("purchase_start", "%s|%s|%d|%s|%d|%s|%d|%s")
        .Add("purchase_start_blue_leaf", "/%s %s")
        .Add("purchase_start_cayenne", "/%s %d")
        .Add("purchase_start_soul", "/%d %s")
        .Add("purchase_start_coin", "USD")
        .Add("purchase_start_coin_cayenne", "CAY")
        .Add("ls_lottery_item_leaf", "leaf")
        .Add("bls_leaf_purchase", "Buy leaf")
        .Add("bls_leaf_result_1", "leaf got")
        .Add("bls_leaf_result_2", "leaf bonus")
        .Add("bls_blue_purchase", "Buy blue")
        .Add("bls_blue_result_1", "blue got")
        .Add("bls_blue_result_2", "blue bonus")
        .Add("bls_soul_purchase", "Buy soul")
        .Add("bls_soul_result_1", "soul got")
        .Add("bls_soul_result_2", "soul bonus")
        .Add("bls_result", "Total")
        .Add("bls_price", "Price")
        .Add("shop_contents_present_result", " got your present.")
        .Write(m_env.Bundle(), "string_en.xml");
    // The load must follow the write above, because the texts come from the bundle's
    // string_en.xml. A key added after this point is not seen until the table is written and
    // loaded again.
    TextScript::GetInstance()->Load(0);
    port::Settings::Set("http_header_timeout", "1");
    ServerList::GetInstance()->AddServer(0, m_server.GameBase().c_str(), 0);
    UserDataManager* player = UserDataManager::GetInstance();
    player->SetUserSeq(kUserSeq);
    player->SetEmail(kEmail);
    player->SetLeaf(kLeaf);
    player->SetBlue(kBlue);
    player->GetPlayerValues()->soul = kSoul;
    for (int index : storeIndexes) {
        StoreProduct product;
        product.idx = index;
        // The product id is derived from the index: index 3 becomes "pack_3". With an empty index
        // list the loop adds nothing.
        product.productId = "pack_" + std::to_string(index);
        PurchaseResultReporter::GetInstance()->AddStoreProduct(product);
    }
}

void OfferTestBed::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        Frame();
}

bool OfferTestBed::FramesUntil(const std::function<bool()>& done)
{
    return ReplyPump::Until(done, [this] { Frame(); });
}

void OfferTestBed::Tap(const ButtonObject* button)
{
    // The centre is the origin plus half the size: x 100 and width 60 give 130. Both touches go
    // out without a frame between them, so a test runs its own frames afterwards to see the
    // effect.
    const VtRect rect = button->GetRect();
    const VtPoint centre = VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
    m_env.Touch(LobbyTestEnvironment::kBegan, centre);
    m_env.Touch(LobbyTestEnvironment::kEnded, centre);
}

std::optional<PopupListing> OfferTestBed::Newest(int type)
{
    std::optional<PopupListing> found;
    // Each match overwrites the one before, so the last match in list order wins. That is the
    // newest popup as long as PopupInspector lists them from oldest to newest. Without a match the
    // result stays empty.
    for (const PopupListing& popup : PopupInspector::List()) {
        if (popup.type == type)
            found = popup;
    }
    return found;
}

int OfferTestBed::CountOfType(int type)
{
    int count = 0;
    for (const PopupListing& popup : PopupInspector::List())
        count += popup.type == type ? 1 : 0;
    return count;
}

std::string OfferTestBed::Text(const char* key)
{
    return TextScript::GetInstance()->GetText(key);
}

std::vector<FakeRequestRecord> OfferTestBed::RequestsOf(const std::string& script) const
{
    std::vector<FakeRequestRecord> found;
    for (const FakeRequestRecord& record : m_server.Requests()) {
        if (record.script == script)
            found.push_back(record);
    }
    return found;
}

} // namespace testsupport
