// The event-information reply ("event_info.php", request 33): the groups of the server's
// settings as far as the reply carries them, the stage progress, the coupon page, the
// second-world switch, the limited sale offers ("lureevent") and the recommended goods
// ("recommendevent"); then the hand-over of the player-data reply.

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/text/TextScript.h"
#include "game/startup/SceneUpdate.h"
#include "game/startup/ServerSettingsReader.h"
#include "game/startup/StartupPlayerData.h"

#include <tinyxml.h>

#include <vector>

namespace {

// Two alternative offers of two rows each.
constexpr int kLureRows = 4;
constexpr int kUnsetSpinPrice = 16777215;

// With "show" set the third and fourth rows are the offer, else the first two.
void ReadSaleOffers(const TiXmlElement* server)
{
    // Without the element the earlier offers stay. Rows past the fourth are ignored.
    const TiXmlElement* lure = server->FirstChildElement("lureevent");
    if (!lure)
        return;
    std::vector<SaleOffer> rows;
    for (const TiXmlElement* row = lure->FirstChildElement("data"); row && rows.size() < kLureRows;
         row = row->NextSiblingElement("data")) {
        SaleOffer offer;
        offer.idx = XmlGetChildInt(row, "idx");
        offer.leaf = XmlGetChildInt(row, "leaf");
        offer.bonusLeaf = XmlGetChildInt(row, "bonusleaf");
        offer.bonusBlue = XmlGetChildInt(row, "bonusblue");
        offer.goodsPrice = XmlGetChildInt(row, "goodsprice");
        offer.goodsPriceCents = XmlGetChildInt(row, "goodspriced");
        rows.push_back(offer);
    }
    // Fills a short list up with default offers, so that the index below is valid. With "show" set
    // and three rows sent, the offer is the third row and one default entry.
    rows.resize(kLureRows);
    // The offer starts at row 2 or row 0, and SaleOffer::kEntries rows are read from there, so
    // that count must not exceed two.
    const size_t first = XmlGetChildInt(lure, "show") != 0 ? 2 : 0;
    Player()->SetSaleOffers(&rows[first], SaleOffer::kEntries);
}

void ReadRecommendedOffers(const TiXmlElement* server)
{
    const TiXmlElement* offers = server->FirstChildElement("recommendevent");
    if (!offers)
        return;
    UserDataManager* data = Player();
    // Cleared only once the element has been found: an empty "recommendevent" removes the old
    // offers, while a missing one keeps them.
    data->ClearRecommendOffers();
    for (const TiXmlElement* row = offers->FirstChildElement("data"); row; row = row->NextSiblingElement("data")) {
        RecommendOffer offer;
        offer.flag = static_cast<uint8_t>(XmlGetChildInt(row, "flag"));
        // A flag of 0 switches the row off, so its other values are not read.
        if (offer.flag == 0)
            continue;
        offer.inAppType = static_cast<uint8_t>(XmlGetChildInt(row, "inapptype"));
        offer.world = static_cast<uint8_t>(XmlGetChildInt(row, "world"));
        offer.index = static_cast<uint8_t>(XmlGetChildInt(row, "index"));
        offer.price = XmlGetChildInt(row, "price");
        offer.count = XmlGetChildInt(row, "cnt");
        offer.bonusCount = XmlGetChildInt(row, "bonuscnt");
        offer.percent = XmlGetChildInt(row, "percent");
        data->PushRecommendOffer(offer);
    }
}

void ReadCouponPage(const TiXmlElement* server)
{
    // The e-mail is joined on without a separator, so the server's address has to end exactly
    // where it belongs. Without an address the previous page stays.
    if (const char* address = XmlFindChildText(server, "couponeventurl"))
        Player()->GetServiceInfo()->couponUrl = std::string(address) + Player()->GetEmail();
}

} // namespace

void StartupPlayerData::OnEventInfoReply(RXHttpRequest* reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = SceneUpdate::ParseReply(*reply, &document);
    // Only a missing server element counts as a failure here; "bySuccess" is not looked at. The
    // player gets a message, and neither a resend nor the hand-over follows.
    if (!server) {
        VtDebug_Log("SceneUpdate : event information reply unreadable (status %d)", reply->status);
        m_scene.ShowMessage(TextScript::GetInstance()->GetText("server_conn_err_sceneresult"));
        return;
    }
    const ServerSettingsReader settings(server, true);
    settings.ReadServiceLinks();
    settings.ReadPricesAndNotice();
    // The place in this order matters: a price written by the group above is replaced, while one
    // written by a group below would stand.
    Player()->GetPlayerValues()->lotterySpinPrice = kUnsetSpinPrice;
    settings.ReadDefenceAndEventSwitches();
    settings.ReadEventGoods();
    ReadStageProgress(server);
    Player()->SetPopupInviteReward(true);
    settings.ReadStoreSettings();
    ReadCouponPage(server);
    ReadSaleOffers(server);
    ReadRecommendedOffers(server);
    // Chooses from the player values and clear bits already held, just as after the player-data
    // reply, so those need to be in place before this reply is handled.
    HandOver();
}
