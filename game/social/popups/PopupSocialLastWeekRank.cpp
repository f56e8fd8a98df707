/*
 * Shows a friend ranking for which the reply is handed in from outside. ParseReply reads the XML,
 * keeps the reward, writes currencies and week to the player's data, saves them, and fills the
 * shared FriendRankingList. The list then supplies position, rows, scrolling and open state, so
 * most window hooks only forward to it. It needs the own entry and the friends' entries before it
 * is sorted and laid out.
 */
#include "game/social/popups/PopupSocialLastWeekRank.h"

#include "engine/graphics/StringManager.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/startup/SceneUpdate.h"

#include <tinyxml.h>

#include <cstring>

namespace {

// The reward's currency by reward type 0, 1, 2.
const char* const kRewardKeys[] = {"get_leaf_weekrank", "get_blue_weekrank", "get_soul_weekrank"};
// Has to equal the number of keys above, because RewardText uses it as the bound before indexing
// them.
constexpr int kRewardKinds = 3;

} // namespace

PopupSocialLastWeekRank::PopupSocialLastWeekRank() : m_list(kPanel, kListTopAboveCentre)
{
    m_frameShown = false;
}

bool PopupSocialLastWeekRank::Init(int /*param*/, const char* /*text*/)
{
    return true;
}

void PopupSocialLastWeekRank::ParseReply(const VtHttpDownload* download)
{
    TiXmlDocument document;
    RequestCipher::GetInstance()->ParseXmlResponse(download, &document, true);
    const TiXmlElement* server = document.RootElement();
    if (!server || std::strcmp(server->Value(), "server") != 0)
        return;
    // When "ret" is 0 the reward type keeps its initial -1, and RewardText then yields no sentence
    // at all.
    if (XmlGetChildInt(server, "ret") != 0) {
        m_rewardType = XmlGetChildInt(server, "rewardtype");
        m_rewardAmount = XmlGetChildInt(server, "reward");
    }
    m_list.AddOwnEntry(XmlGetChildInt(server, "myscore"));
    TakeCurrencies(*server);
    TakeWeek(*server);
    // Saved once, after both the currencies and the week are set, so that one save covers them.
    UserDataManager::GetInstance()->Save();
    m_list.AddFriendEntries(*server, "lastrank");
    m_list.SortAndLayOut();
}

// A figure the reply leaves out stays as the player has it.
void PopupSocialLastWeekRank::TakeCurrencies(const TiXmlElement& server)
{
    UserDataManager* player = UserDataManager::GetInstance();
    const PlayerValues* values = player->GetPlayerValues();
    player->SetLeaf(XmlGetChildIntOr(&server, "leaf", values->leaf));
    player->SetBlue(XmlGetChildIntOr(&server, "blue", values->blue));
    player->SetSoul(XmlGetChildIntOr(&server, "soul", values->soul),
                    XmlGetChildIntOr(&server, "soulbonus", values->bonusSoul), values->maxSoul, -1);
}

// The hub compares the two weeks to decide whether the ranking must be fetched again.
void PopupSocialLastWeekRank::TakeWeek(const TiXmlElement& server)
{
    if (!XmlFindChildText(&server, "myscore"))
        return;
    const int32_t week = XmlGetChildInt(&server, "weeknum");
    rankWeekNumber = week;
    UserDataManager::GetInstance()->SetLastWeekRankWeek(week);
}

void PopupSocialLastWeekRank::OnUpdate()
{
    m_list.Update();
}

std::string PopupSocialLastWeekRank::RewardText() const
{
    // The order of the tests matters: type 5 with amount 0 gives the "no reward" sentence, type 5
    // with amount 10 gives nothing, and type 1 with amount 30 fills "get_weekrank" with the
    // "get_blue_weekrank" text and 30.
    if (m_rewardType < 0)
        return std::string();
    if (m_rewardAmount <= 0)
        return Text("get_not_weekrank");
    if (m_rewardType >= kRewardKinds)
        return std::string();
    return TextFormat::Fill(Text("get_weekrank"), {Text(kRewardKeys[m_rewardType]), m_rewardAmount});
}

void PopupSocialLastWeekRank::OnDraw()
{
    // Painted back to front: the panel has to come first or it would cover the text and the rows.
    m_list.DrawPanel();
    DrawRewardText();
    m_list.DrawRows();
    m_list.DrawThumb();
    const VtRect close = m_list.GetCloseRect();
    DrawFrameAt(kCloseButton, close.x, close.y);
}

// Black, then white one point further left and up.
void PopupSocialLastWeekRank::DrawRewardText()
{
    const std::string text = RewardText();
    if (text.empty())
        return;
    const VtPoint centre = m_list.GetCentre();
    const VtRect box = VtRect::Make(centre.x + 10, centre.y - 165, 250, 50);
    StringManager* strings = StringManager::GetInstance();
    // The black copy goes first so that the white one lies over it, leaving a dark edge at the
    // lower right.
    strings->DrawText(box, text.c_str(), StringManager::kAlignCentre, VtGraphic_Color::Make(0.0, 0.0, 0.0), kTextSize,
                      0.0f, true);
    strings->DrawText(VtRect::Make(box.x - 1, box.y - 1, box.width, box.height), text.c_str(),
                      StringManager::kAlignCentre, VtGraphic_Color::Make(1.0, 1.0, 1.0), kTextSize, 0.0f, true);
}

bool PopupSocialLastWeekRank::OnTouch()
{
    // The list sees the touch first, but the base window alone decides the returned value.
    m_list.Touch();
    return PopupWindow::OnTouch();
}

void PopupSocialLastWeekRank::OnClose()
{
    m_list.Clear();
}
