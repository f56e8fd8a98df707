// The post box page: the list of received presents as rows under a receive-all row (kept for
// the next visit), receiving one post or all of them, and the currencies and skill counts
// that come with them.

#include "game/social/hub/SocialPostPage.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/text/TextScript.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/hub/SocialPendingRequest.h"
#include "game/social/hub/SocialRewardEffects.h"
#include "game/units/UnitSoulEffect.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstring>
#include <iterator>
#include <string>

namespace {

// Post types with an effect of their own; any other single post shows a message.
constexpr int kLeafPost = 10;
constexpr int kBluePost = 11;
// Types 0, 1 and 12 share the soul effect.
constexpr int kSoulPosts[] = {0, 1, 12};

// The effect of a post type: 0 leaf, 1 blue, 2 soul, -1 none.
int EffectModeOf(int postType)
{
    if (postType == kLeafPost)
        return UnitSoulEffect::kLeaf;
    if (postType == kBluePost)
        return UnitSoulEffect::kBlue;
    const bool soul = std::find(std::begin(kSoulPosts), std::end(kSoulPosts), postType) != std::end(kSoulPosts);
    // -1 makes ShowEffects show a message instead of starting an effect.
    return soul ? UnitSoulEffect::kStamina : -1;
}

// The mask bit of a post type in a receive-all: leaf, blue, anything else.
int MaskBitOf(int postType)
{
    // The bits must follow the order of `modes` in ShowEffects, leaf, blue, soul. Posts of types
    // 10, 10 and 5 give 1 | 4 = 5. Type 5 has no effect of its own as a single post, but in a
    // receive-all it falls under the soul bit.
    if (postType == kLeafPost)
        return 1;
    if (postType == kBluePost)
        return 2;
    return 4;
}

void ApplySkillCounts(const TiXmlElement* server)
{
    for (const TiXmlElement* skill = server->FirstChildElement("skilldata"); skill;
         skill = skill->NextSiblingElement("skilldata")) {
        int32_t index = 0;
        int32_t count = 0;
        // An entry lacking either number is skipped, so a missing count cannot set a skill to 0.
        if (!XmlReadChildInt(skill, "skillindex", &index) || !XmlReadChildInt(skill, "skillcount", &count))
            continue;
        SkillSlot* slot = UserDataManager::GetInstance()->GetSkill(index);
        // The reply's count replaces the old one and is not added to it; a skill that is not owned
        // stays untouched.
        if (slot && slot->owned)
            slot->count = count;
    }
}

} // namespace

SocialPostPage::SocialPostPage(PopupSocial& hub) : m_hub(hub) {}

bool SocialPostPage::Keeps(const SocialRow* row) const
{
    // Compares pointers: after Load the hub's list and this page hold the same row objects, and
    // this tells whether a row is one the page still keeps.
    return std::find(m_rows.begin(), m_rows.end(), row) != m_rows.end();
}

void SocialPostPage::DeleteRows()
{
    // The rows are dropped through the hub, and the list is emptied afterwards so that no pointer
    // to a dropped row stays behind.
    for (SocialRow* row : m_rows)
        m_hub.DropRow(row);
    m_rows.clear();
}

void SocialPostPage::Load()
{
    // Later visits show the rows kept from the first one, with the buttons as MarkReceived left
    // them, and send no new request.
    if (m_listLoaded) {
        m_hub.m_rows.insert(m_hub.m_rows.end(), m_rows.begin(), m_rows.end());
        return;
    }
    // Set when the request goes out and not when the reply comes, so a second visit in between
    // does not ask twice.
    m_listLoaded = true;
    m_hub.SendRequest(HP_POST_LIST, RequestParams::ForPlayer());
}

// The list is asked again on the next visit.
void SocialPostPage::OnListFailed()
{
    m_listLoaded = false;
}

void SocialPostPage::Receive(int64_t idx)
{
    RequestParams params = RequestParams::ForPlayer();
    params.Set("idx", std::to_string(idx).c_str());
    m_hub.SendRequest(HP_POST_RECV, params);
}

void SocialPostPage::OnList(SocialPendingRequest& pending)
{
    TiXmlDocument document;
    const TiXmlElement* server = pending.ServerElement(&document);
    if (!server)
        return;
    // Counts the posts alone; the receive-all row is put in front afterwards and is no part of the
    // post count.
    int posts = 0;
    for (const TiXmlElement* data = server->FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
        m_rows.push_back(MakeRow(data));
        ++posts;
    }
    SocialManager::GetInstance()->SetPostCount(posts);
    AddFirstRow(posts);
    // The player may have left the post box while the list was coming.
    if (m_hub.m_pageKind != PopupSocial::kPostPage)
        return;
    // The rows are kept before the page is checked, so a list that arrives after the player has
    // left is ready for the next visit. The hub receives the same pointers, not copies.
    m_hub.m_rows.insert(m_hub.m_rows.end(), m_rows.begin(), m_rows.end());
    m_hub.SetUpScroller();
}

// A sender among the friends can be sent a soul back; any other post shows the own record.
SocialRow* SocialPostPage::MakeRow(const TiXmlElement* data) const
{
    auto* row = new SocialRow();
    XmlReadChildInt64(data, "idx", &row->postIdx);
    row->postType = static_cast<uint8_t>(XmlGetChildInt(data, "type"));
    std::strncpy(row->postMessage, XmlGetChildText(data, "msg"), SocialRow::kLongestPostMessage);
    // Stays -1 when the reply names no sender; numbers of 0 or less are not looked up and lead to
    // the own record.
    int32_t seq = -1;
    XmlReadChildInt(data, "seq", &seq);
    SocialManager* social = SocialManager::GetInstance();
    if (SocialUser* sender = seq > 0 ? SocialManager::GetInstance()->FindFriendBySeq(seq) : nullptr) {
        row->user = sender;
        row->buttonA = true;
        // The message checks apply only to a sender with a network user; for other senders the
        // button stays on unless gifts are switched off below.
        if (sender->m_pNetworkUser)
            row->buttonA = social->CanSendMessage(sender, kPresentKind) && !social->IsMessageBlocked(sender);
    } else {
        row->user = social->GetMyUser();
    }
    // Marks a post still to be received; MarkReceived clears it and counts the rows where it is
    // left.
    row->buttonB = true;
    if (!UserDataManager::GetInstance()->IsGiftEnabled())
        row->buttonA = false;
    return row;
}

// The receive-all row; alone it stands for the empty box.
void SocialPostPage::AddFirstRow(int posts)
{
    // Gets no user, and MarkReceived uses that to tell this row from the posts. Rank 0 stands for
    // a box with posts and rank 1 for an empty one.
    auto* row = new SocialRow();
    row->buttonA = posts > 0;
    row->rank = posts > 0 ? 0 : 1;
    m_rows.insert(m_rows.begin(), row);
}

void SocialPostPage::OnReceived(SocialPendingRequest& pending)
{
    TiXmlDocument document;
    const TiXmlElement* server = pending.ServerElement(&document);
    if (!server)
        return;
    // Points, skill counts and the marks on the rows are taken over before `ret` is read, so they
    // also apply to a reply that ends in the refusal message. Currencies, log entry and effects
    // follow only for a nonzero `ret`.
    UserDataManager* player = UserDataManager::GetInstance();
    int32_t points = 0;
    if (XmlReadChildInt(server, "mypoint", &points))
        player->SetMyPoints(points);
    ApplySkillCounts(server);
    const int64_t idx = XmlGetChildInt64(server, "idx");
    int postType = 0;
    int typeMask = 0;
    const bool singleFound = MarkReceived(idx, &postType, &typeMask);
    if (XmlGetChildInt(server, "ret") == 0) {
        m_hub.ShowToast(TextScript::GetInstance()->GetText(XmlGetChildText(server, "msg")), kToastParam);
        return;
    }
    // A value the reply left out is neither applied nor counted as gained.
    const PlayerValues* values = player->GetPlayerValues();
    // Starts from the present balance, so a value the reply leaves out gives a gain of 0. With 500
    // leaves held, a reply of 530 logs 30, and a reply without leaves logs 500 - 500 = 0.
    int64_t leaf = values->leaf;
    int64_t blue = values->blue;
    const bool hasLeaf = XmlReadChildInt64(server, "leaf", &leaf);
    const bool hasBlue = XmlReadChildInt64(server, "blue", &blue);
    const int32_t newLeaf = static_cast<int32_t>(leaf);
    const int32_t newBlue = static_cast<int32_t>(blue);
    static const char* const kSoulNames[] = {"mysoul", "mysoulbonus", "mysoulmax", "mysoultime"};
    // A null pointer tells that the reply held no such value. This call comes before the log
    // entry, which reads the soul gain from the same object, and before the effects are started.
    m_hub.m_rewards->SetPendingCurrency(hasLeaf ? &newLeaf : nullptr, hasBlue ? &newBlue : nullptr, server, kSoulNames);
    GameLogManager::GetInstance()->LogPostReceive(newBlue - values->blue, newLeaf - values->leaf,
                                                  m_hub.m_rewards->PendingSoulGain());
    ShowEffects(singleFound, postType, typeMask);
}

bool SocialPostPage::MarkReceived(int64_t idx, int* postType, int* typeMask)
{
    SocialManager* social = SocialManager::GetInstance();
    // A negative idx stands for a receive-all. It returns false so that ShowEffects goes by the
    // mask; a single post that is not found also returns false, but with an empty mask, and then
    // nothing is shown.
    if (idx < 0) {
        for (SocialRow* row : m_rows) {
            // The button is read before it is cleared below, so posts received earlier add nothing
            // to the mask and start no effect again.
            if (row->user && row->buttonB)
                *typeMask |= MaskBitOf(row->postType);
            row->buttonB = false;
        }
        social->SetPostCount(0);
        return false;
    }
    // The test for a user passes over the receive-all row, whose postIdx belongs to no post.
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [idx](const SocialRow* row) { return row->user && row->postIdx == idx; });
    if (found != m_rows.end()) {
        (*found)->buttonB = false;
        *postType = (*found)->postType;
    }
    // Counted afresh from the rows still open instead of taking one off, so a second reply for the
    // same post does not lower the number twice.
    social->SetPostCount(static_cast<int>(
        std::count_if(m_rows.begin(), m_rows.end(), [](const SocialRow* row) { return row->buttonB; })));
    return found != m_rows.end();
}

void SocialPostPage::ShowEffects(bool singleFound, int postType, int typeMask)
{
    if (singleFound) {
        const int mode = EffectModeOf(postType);
        if (mode < 0)
            m_hub.ShowToast(TextScript::GetInstance()->GetText("post_proc_success"), kToastParam);
        else
            m_hub.m_rewards->Start(mode, SocialRewardEffects::kFromPost);
        return;
    }
    // Index n belongs to bit n of MaskBitOf. A mask of 5 starts the leaf and the soul effect, one
    // each, however many posts were received.
    const int modes[] = {UnitSoulEffect::kLeaf, UnitSoulEffect::kBlue, UnitSoulEffect::kStamina};
    for (int bit = 0; bit < 3; ++bit)
        if (typeMask & (1 << bit))
            m_hub.m_rewards->Start(modes[bit], SocialRewardEffects::kFromPost);
}

void SocialPostPage::Draw()
{
    m_hub.DrawPanel(1, m_hub.m_centre.x, m_hub.m_centre.y);
    // Opens the clip for the list; the pop below must stay paired with it.
    m_hub.PushListClip();
    m_hub.DrawList(false, false);
    Vtgraphic_State_Pop();
}
