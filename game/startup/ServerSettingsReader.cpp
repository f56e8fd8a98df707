/*
 * Copies the children of one server element of a parsed reply into the player's data, the
 * invite-reward table, two globals, the message names and the store's product list. The reader
 * object holds just the element and the rule for missing ones; its methods hand these to local
 * helpers, which build on TakeInt, TakeText and Rows. Scalars directly under the element follow
 * that rule, while containers have their own: one that is absent is skipped. The methods don't use
 * each other's results.
 */
#include "game/startup/ServerSettingsReader.h"

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/text/GameTextLoader.h"
#include "game/popups/events/Event_LeadSecondWorld.h"
#include "game/startup/SceneUpdate.h"
#include "game/store/PurchaseResultReporter.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

bool defenceOpenEvent = false;
// Follows the last offer read: a reply without a "reddragon" element leaves it as it was.
bool eventGoodsActive = false;

namespace {

constexpr int kRestEventRows = 20;
constexpr int kSocialPointRows = 10;
constexpr int kEventGoodsImageChars = 127;

bool Has(const TiXmlElement* element, const char* name)
{
    return element->FirstChildElement(name) != nullptr;
}

// Writes the named integer unless only present values count and it is missing.
template <class T> void TakeInt(const TiXmlElement* element, const char* name, bool onlyPresent, T* target)
{
    // An element that is there but empty still counts as present, so what XmlGetChildInt reads
    // from it replaces the old value.
    if (!onlyPresent || Has(element, name))
        *target = static_cast<T>(XmlGetChildInt(element, name));
}

void TakeText(const TiXmlElement* element, const char* name, bool onlyPresent, std::string* target)
{
    if (!onlyPresent || Has(element, name))
        *target = XmlGetChildText(element, name);
}

// The "data" rows of the container, at most `limit`.
std::vector<const TiXmlElement*> Rows(const TiXmlElement* container, size_t limit)
{
    std::vector<const TiXmlElement*> rows;
    // A null container gives an empty list, so callers needn't test for it. The limit drops
    // surplus rows, which keeps callers that index fixed arrays by row within bounds. The elements
    // still belong to the document.
    for (const TiXmlElement* row = container ? container->FirstChildElement("data") : nullptr;
         row && rows.size() < limit; row = row->NextSiblingElement("data"))
        rows.push_back(row);
    return rows;
}

void ReadOpenPrices(const TiXmlElement* server, bool onlyPresent)
{
    char name[32];
    int32_t* decks = Player()->GetDeckOpenPrices();
    for (int i = 1; i <= UserDataManager::kDeckOpenPriceCount; ++i) {
        // Names count from 1 and places from 0: nDeckOpenPrice1 goes to decks[0].
        std::snprintf(name, sizeof name, "nDeckOpenPrice%d", i);
        TakeInt(server, name, onlyPresent, &decks[i - 1]);
    }
    int32_t* bags = Player()->GetInventoryOpenPrices();
    for (int i = 1; i <= UserDataManager::kInventoryOpenPriceCount; ++i) {
        std::snprintf(name, sizeof name, "nInvenOpenPrice%d", i);
        TakeInt(server, name, onlyPresent, &bags[i - 1]);
    }
}

// Takes no onlyPresent, as only places that have a row are written: with two rows, places 0 and 1
// change and the rest keep their rewards.
void ReadInviteRewards(const TiXmlElement* server)
{
    InviteRewardRow* rewards = GameDataTable::GetInstance()->GetInviteRewards();
    const auto rows = Rows(server->FirstChildElement("InviteReward"), GameDataTable::kInviteRewardRows);
    for (size_t i = 0; i < rows.size(); ++i) {
        rewards[i].invitesNeeded = static_cast<uint16_t>(XmlGetChildInt(rows[i], "wInviteCount"));
        rewards[i].rewardKind = static_cast<uint8_t>(XmlGetChildInt(rows[i], "byRewardType"));
        rewards[i].rewardValue = XmlGetChildInt(rows[i], "nRewardData");
    }
}

void ReadDefenceWeek(const TiXmlElement* server, bool onlyPresent)
{
    WorldEvents* events = Player()->GetWorldEvents();
    if (!onlyPresent || Has(server, "defenseweeknum")) {
        const int32_t week = XmlGetChildInt(server, "defenseweeknum");
        // A week that was already acknowledged isn't set again: with 12 acknowledged, a reply of
        // 12 changes nothing, while 13 becomes the new number.
        if (week != events->GetDefenceWeekAcknowledged())
            events->SetDefenceWeekNumber(week);
    }
    TakeText(server, "defensedescripturl", onlyPresent, &Player()->GetServiceInfo()->defenceDescriptionUrl);
    if (!onlyPresent || Has(server, "defenseopenevent"))
        defenceOpenEvent = XmlGetChildInt(server, "defenseopenevent") != 0;
}

// Without a "restevent" element nothing changes. With one, at most 20 rows are handed over as the
// new events, and a container without rows passes a count of 0.
void ReadRestEvents(const TiXmlElement* server, bool withWorldFree)
{
    const TiXmlElement* rest = server->FirstChildElement("restevent");
    if (!rest)
        return;
    const int32_t restUsers = XmlGetChildInt(rest, "userrestcnt");
    std::vector<RestEventRecord> records;
    for (const TiXmlElement* row : Rows(rest, kRestEventRows)) {
        RestEventRecord record;
        record.restType = static_cast<int16_t>(XmlGetChildInt(row, "resttype"));
        record.restCount = XmlGetChildInt(row, "restcnt");
        record.restInviteCount = static_cast<int16_t>(XmlGetChildInt(row, "restinvitecnt"));
        records.push_back(record);
    }
    // Switched off first, so it ends up on only if this reply says so. The caller passes
    // m_onlyPresent as withWorldFree: a full read leaves it off even when worldfree is there, and
    // an event-information read turns it on for any text found other than "0".
    Event_LeadSecondWorld::SetEnabled(false);
    if (withWorldFree) {
        if (const char* worldFree = XmlFindChildText(rest, "worldfree"))
            Event_LeadSecondWorld::SetEnabled(std::strcmp(worldFree, "0") != 0);
    }
    Player()->SetRestEvents(records.data(), static_cast<int>(records.size()));
    Player()->SetRestCount(restUsers);
}

// These values go through setters, not through a pointer, so TakeInt doesn't fit and each switch
// repeats the presence test.
void ReadFeatureSwitches(const TiXmlElement* server, bool onlyPresent)
{
    WorldEvents* events = Player()->GetWorldEvents();
    if (!onlyPresent || Has(server, "armyawakeenable"))
        events->SetArmyAwakeEnable(XmlGetChildInt(server, "armyawakeenable"));
    if (!onlyPresent || Has(server, "armysecondawakeenable"))
        events->SetArmySecondAwakeEnable(XmlGetChildInt(server, "armysecondawakeenable"));
    if (!onlyPresent || Has(server, "hellworldenabled"))
        events->SetHellWorldEnabled(static_cast<uint8_t>(XmlGetChildInt(server, "hellworldenabled")));
    if (!onlyPresent || Has(server, "chaosworldenabled"))
        events->SetChaosWorldEnabled(static_cast<uint8_t>(XmlGetChildInt(server, "chaosworldenabled")));
}

// Presence is tested for the container alone: without "socialpoint" nothing changes, but inside it
// each scalar is written, whether its element is there or not.
void ReadSocialPoints(const TiXmlElement* server)
{
    const TiXmlElement* points = server->FirstChildElement("socialpoint");
    if (!points)
        return;
    PlayerValues* values = Player()->GetPlayerValues();
    values->lotterySpinPrice = XmlGetChildInt(points, "lotteryspinpoint");
    Player()->SetSocialPoints(XmlGetChildInt(points, "mypoint"), XmlGetChildInt(points, "maxpoint"),
                              XmlGetChildInt(points, "todaypoint"), XmlGetChildInt(points, "maxtodaypoint"));
    values->pointsPerSkill = XmlGetChildInt(points, "pointperskill");
    std::vector<int32_t> table;
    for (const TiXmlElement* row : Rows(points, kSocialPointRows))
        table.push_back(XmlGetChildInt(row, "getpoint"));
    // A reply without rows keeps the stored table.
    if (!table.empty())
        Player()->SetSocialPointTable(table.data(), static_cast<int>(table.size()));
}

void ReadMessageNames(const TiXmlElement* server)
{
    const TiXmlElement* messages = server->FirstChildElement("kakaomsg");
    for (const TiXmlElement* info = messages ? messages->FirstChildElement("INFO") : nullptr; info;
         info = info->NextSiblingElement("INFO")) {
        // QueryIntAttribute leaves index alone when INDEX is missing or not a number, so -1 fails
        // the range test below and the entry is skipped.
        int index = -1;
        info->QueryIntAttribute("INDEX", &index);
        const char* name = info->Attribute("NAME");
        if (index >= 0 && index < GameTextLoader::kMessageCount && name)
            GameTextLoader::SetMessageName(index, name);
    }
}

void ReadStoreProducts(const TiXmlElement* server)
{
    const TiXmlElement* products = server->FirstChildElement("greeinapp");
    if (!products)
        return;
    PurchaseResultReporter* reporter = PurchaseResultReporter::GetInstance();
    // Cleared only once the container is known to exist: a reply without it keeps the catalogue,
    // one with no rows empties it.
    reporter->ClearStoreProducts();
    for (const TiXmlElement* row : Rows(products, SIZE_MAX)) {
        StoreProduct product;
        product.idx = XmlGetChildInt(row, "idx");
        product.productId = XmlGetChildText(row, "productid");
        product.referenceName = XmlGetChildText(row, "referencename");
        product.price = XmlGetChildText(row, "price");
        product.quantity = XmlGetChildText(row, "quantity");
        product.imageUrl = XmlGetChildText(row, "imageurl");
        product.description = XmlGetChildText(row, "description");
        product.message = XmlGetChildText(row, "message");
        reporter->AddStoreProduct(product);
    }
}

} // namespace

// Keeps the pointer without owning it. The element must not be null and its document must outlive
// the reader, since the methods read from it when they are called.
ServerSettingsReader::ServerSettingsReader(const TiXmlElement* server, bool onlyPresent)
    : m_server(server), m_onlyPresent(onlyPresent)
{
}

void ServerSettingsReader::ReadServiceLinks() const
{
    ServiceInfo* service = Player()->GetServiceInfo();
    TakeText(m_server, "szReviewURL", m_onlyPresent, &service->reviewUrl);
    TakeText(m_server, "szUpdateURL", m_onlyPresent, &service->updateUrl);
}

void ServerSettingsReader::ReadPricesAndNotice() const
{
    ReadOpenPrices(m_server, m_onlyPresent);
    ServiceInfo* service = Player()->GetServiceInfo();
    TakeInt(m_server, "nNoticeIDX", m_onlyPresent, &service->noticeIndex);
    TakeText(m_server, "szNoticeURL", m_onlyPresent, &service->noticeUrl);
    ReadInviteRewards(m_server);
}

void ServerSettingsReader::ReadDefenceAndEventSwitches() const
{
    ReadDefenceWeek(m_server, m_onlyPresent);
    ReadRestEvents(m_server, m_onlyPresent);
    ReadFeatureSwitches(m_server, m_onlyPresent);
    ReadSocialPoints(m_server);
    ReadMessageNames(m_server);
}

// A missing "reddragon" element leaves the stored offer and eventGoodsActive untouched; a present
// one hands over a freshly built record, whatever onlyPresent says.
void ServerSettingsReader::ReadEventGoods() const
{
    const TiXmlElement* goods = m_server->FirstChildElement("reddragon");
    if (!goods)
        return;
    EventGoods record;
    std::string imageUrl;
    const int32_t flag = XmlGetChildInt(goods, "eventflag");
    eventGoodsActive = flag > 0;
    const auto rows = Rows(goods, EventGoods::kEntries);
    for (size_t i = 0; i < rows.size(); ++i) {
        EventGoods::Offer& offer = record.offers[i];
        offer.type = XmlGetChildInt(rows[i], "type");
        offer.idx = XmlGetChildInt(rows[i], "idx");
        offer.bonusLeaf = XmlGetChildInt(rows[i], "bonusleaf");
        offer.goodsPrice = XmlGetChildInt(rows[i], "goodsprice");
        offer.goodsPriceCents = XmlGetChildInt(rows[i], "goodspriced");
        offer.leafCount = XmlGetChildInt(rows[i], "leafcnt");
        const char* image = XmlGetChildText(rows[i], "imageurl");
        // The offers share one image address: the last non-empty one wins, cut to 127 characters.
        // Rows with "a.png", "" and "b.png" give "b.png".
        if (*image)
            imageUrl.assign(image, std::min(std::strlen(image), static_cast<size_t>(kEventGoodsImageChars)));
    }
    // The raw flag goes along: -1 makes eventGoodsActive false but is still passed as -1.
    Player()->SetEventGoods(&record, imageUrl.c_str(), flag);
}

void ServerSettingsReader::ReadStoreSettings() const
{
    ReadStoreProducts(m_server);
    UserDataManager* data = Player();
    if (!m_onlyPresent || Has(m_server, "itemdropmaxcount"))
        data->SetItemDropMaxCount(XmlGetChildInt(m_server, "itemdropmaxcount"));
    if (!m_onlyPresent || Has(m_server, "popupinvitereward"))
        data->SetPopupInviteReward(XmlGetChildInt(m_server, "popupinvitereward") != 0);
    // Written through a pointer and reduced to 1 or 0, so any non-zero reply value counts as
    // enabled.
    if (!m_onlyPresent || Has(m_server, "petcombineenable"))
        *data->GetPetCombineEnabled() = XmlGetChildInt(m_server, "petcombineenable") != 0 ? 1 : 0;
}
