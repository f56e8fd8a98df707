// The post box: the list of received presents as rows under a receive-all row, receiving
// one post or all of them, and the currencies and skill counts that come with them.

#include "game/foundation/gamelog/GameLogManager.h"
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
#include "game/units/UnitSoulEffect.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstring>
#include <iterator>
#include <string>

namespace {

constexpr int kPresentKind = 1;
constexpr int kToastParam = 24;
// Goes out as the idx of a receive-all; MarkReceivedPosts likewise reads any negative idx in the
// reply as every post.
constexpr int64_t kAllPosts = -1;
// Post types with an effect of their own; any other single post shows a message.
constexpr int kLeafPost = 10;
constexpr int kBluePost = 11;
constexpr int kSoulPosts[] = {0, 1, 12};

SocialManager* SocialLayer()
{
    return SocialManager::GetInstance();
}

SocialUser* FindFriendBySeq(int32_t seq)
{
    // The seq test sits in the loop condition, so a seq of zero or less, such as the -1
    // MakePostRow starts from, ends the search before the first friend.
    for (int i = 0; seq > 0 && i < SocialLayer()->GetFriendCount(); ++i) {
        SocialUser* user = SocialLayer()->GetFriend(i);
        if (user && user->m_nSeq == seq)
            return user;
    }
    return nullptr;
}

// The effect of a post type: 0 leaf, 1 blue, 2 soul, -1 none.
int EffectModeOf(int postType)
{
    if (postType == kLeafPost)
        return UnitSoulEffect::kLeaf;
    if (postType == kBluePost)
        return UnitSoulEffect::kBlue;
    // Types 0, 1 and 12 fly in as soul; type 5, for example, gives -1, and ShowPostEffects then
    // shows the success message.
    const bool soul = std::find(std::begin(kSoulPosts), std::end(kSoulPosts), postType) != std::end(kSoulPosts);
    return soul ? UnitSoulEffect::kStamina : -1;
}

// The mask bit of a post type in a receive-all: leaf, blue, anything else.
int MaskBitOf(int postType)
{
    if (postType == kLeafPost)
        return 1;
    if (postType == kBluePost)
        return 2;
    // Types without an effect of their own land here too: a receive-all of types 10, 10 and 5
    // gives the mask 1 | 4 = 5, which plays leaf and soul, though type 5 received alone plays
    // nothing.
    return 4;
}

// The counts in the reply are new totals, so they replace the slot's count instead of adding to
// it.
void ApplySkillCounts(const TiXmlElement* server)
{
    for (const TiXmlElement* skill = server->FirstChildElement("skilldata"); skill;
         skill = skill->NextSiblingElement("skilldata")) {
        int32_t index = 0;
        int32_t count = 0;
        // An entry must carry both numbers; without this test the zero defaults would overwrite
        // slot 0 or set a count to 0.
        if (!XmlReadChildInt(skill, "skillindex", &index) || !XmlReadChildInt(skill, "skillcount", &count))
            continue;
        SkillSlot* slot = UserDataManager::GetInstance()->GetSkill(index);
        if (slot && slot->owned)
            slot->count = count;
    }
}

} // namespace

void PopupSocial::ReceiveAllPosts()
{
    ReceivePost(kAllPosts);
}

void PopupSocial::ReceivePost()
{
    if (m_postRow)
        ReceivePost(m_postRow->postIdx);
}

void PopupSocial::ReceivePost(int64_t idx)
{
    RequestParams params = RequestParams::ForPlayer();
    params.Set("idx", std::to_string(idx).c_str());
    SendRequest(HP_POST_RECV, params);
}

void PopupSocial::OnPostList(SocialPendingRequest& pending)
{
    TiXmlDocument document;
    const TiXmlElement* server = pending.ServerElement(&document);
    if (!server)
        return;
    int posts = 0;
    for (const TiXmlElement* data = server->FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
        m_postRows.push_back(MakePostRow(data));
        ++posts;
    }
    SocialLayer()->SetPostCount(posts);
    AddFirstPostRow(posts);
    // The player may have left the post box while the list was coming.
    if (m_pageKind != kPostPage)
        return;
    // Both lists hold the same row pointers, so a button cleared by MarkReceivedPosts changes on
    // the shown row as well.
    m_rows.insert(m_rows.end(), m_postRows.begin(), m_postRows.end());
    SetUpScroller();
}

// A sender among the friends can be sent a soul back; any other post shows the own record.
SocialRow* PopupSocial::MakePostRow(const TiXmlElement* data) const
{
    auto* row = new SocialRow();
    XmlReadChildInt64(data, "idx", &row->postIdx);
    row->postType = static_cast<uint8_t>(XmlGetChildInt(data, "type"));
    std::strncpy(row->postMessage, XmlGetChildText(data, "msg"), SocialRow::kLongestPostMessage);
    int32_t seq = -1;
    XmlReadChildInt(data, "seq", &seq);
    SocialManager* social = SocialLayer();
    if (SocialUser* sender = FindFriendBySeq(seq)) {
        row->user = sender;
        // A friend without a network user can be answered at once; with one, the present cool-down
        // and the sender's message block decide.
        row->buttonA = true;
        if (sender->m_pNetworkUser)
            row->buttonA = social->CanSendMessage(sender, kPresentKind) && !social->IsMessageBlocked(sender);
    } else {
        row->user = social->GetMyUser();
    }
    row->buttonB = true;
    // Comes last so that the gift switch overrides whatever the friend checks gave.
    if (!UserDataManager::GetInstance()->IsGiftEnabled())
        row->buttonA = false;
    return row;
}

// The receive-all row; alone it stands for the empty box.
void PopupSocial::AddFirstPostRow(int posts)
{
    // No user is set here. MarkReceivedPosts relies on rows with a user to tell posts from this
    // one.
    auto* row = new SocialRow();
    row->buttonA = posts > 0;
    row->rank = posts > 0 ? 0 : 1;
    m_postRows.insert(m_postRows.begin(), row);
}

// Points, skill counts and the row marks are taken from any readable reply; currency, the log and
// the effects need a ret other than 0. Here 0 means refusal, unlike the invitation and present
// replies, where 0 is success.
void PopupSocial::OnPostReceived(SocialPendingRequest& pending)
{
    TiXmlDocument document;
    const TiXmlElement* server = pending.ServerElement(&document);
    if (!server)
        return;
    UserDataManager* player = UserDataManager::GetInstance();
    int32_t points = 0;
    if (XmlReadChildInt(server, "mypoint", &points))
        player->SetMyPoints(points);
    ApplySkillCounts(server);
    const int64_t idx = XmlGetChildInt64(server, "idx");
    int postType = 0;
    int typeMask = 0;
    const bool singleFound = MarkReceivedPosts(idx, &postType, &typeMask);
    if (XmlGetChildInt(server, "ret") == 0) {
        ShowToast(TextScript::GetInstance()->GetText(XmlGetChildText(server, "msg")), kToastParam);
        return;
    }
    // A value the reply left out is neither applied nor counted as gained.
    const PlayerValues* values = player->GetPlayerValues();
    // The current amount is the starting value: with 500 leaf, a reply of 620 logs a gain of 120,
    // and a reply without leaf logs 500 - 500 = 0.
    int64_t leaf = values->leaf;
    int64_t blue = values->blue;
    const bool hasLeaf = XmlReadChildInt64(server, "leaf", &leaf);
    const bool hasBlue = XmlReadChildInt64(server, "blue", &blue);
    const int32_t newLeaf = static_cast<int32_t>(leaf);
    const int32_t newBlue = static_cast<int32_t>(blue);
    static const char* const kSoulNames[] = {"mysoul", "mysoulbonus", "mysoulmax", "mysoultime"};
    SetPendingCurrency(hasLeaf ? &newLeaf : nullptr, hasBlue ? &newBlue : nullptr, server, kSoulNames);
    // The gains are differences from the values the player still holds, which works because
    // SetPendingCurrency keeps the new amounts back until the effect lands.
    GameLogManager::GetInstance()->LogPostReceive(newBlue - values->blue, newLeaf - values->leaf, PendingSoulGain());
    ShowPostEffects(singleFound, postType, typeMask);
}

// True means one post was found by its index. A receive-all and an index without a row both return
// false, but the latter leaves the mask at 0, so no effect plays.
bool PopupSocial::MarkReceivedPosts(int64_t idx, int* postType, int* typeMask)
{
    SocialManager* social = SocialLayer();
    if (idx < 0) {
        for (SocialRow* row : m_postRows) {
            // A post received earlier has lost buttonB and adds no bit, so its effect does not
            // play twice.
            if (row->user && row->buttonB)
                *typeMask |= MaskBitOf(row->postType);
            row->buttonB = false;
        }
        social->SetPostCount(0);
        return false;
    }
    const auto found = std::find_if(m_postRows.begin(), m_postRows.end(),
                                    [idx](const SocialRow* row) { return row->user && row->postIdx == idx; });
    if (found != m_postRows.end()) {
        (*found)->buttonB = false;
        *postType = (*found)->postType;
    }
    // Counting the rows afresh, rather than subtracting one, keeps the number right when a reply
    // for the same post comes twice.
    social->SetPostCount(static_cast<int>(
        std::count_if(m_postRows.begin(), m_postRows.end(), [](const SocialRow* row) { return row->buttonB; })));
    return found != m_postRows.end();
}

void PopupSocial::ShowPostEffects(bool singleFound, int postType, int typeMask)
{
    if (singleFound) {
        const int mode = EffectModeOf(postType);
        if (mode < 0)
            ShowToast(TextScript::GetInstance()->GetText("post_proc_success"), kToastParam);
        else
            StartEffect(mode, kPostEffect);
        return;
    }
    // The order must match MaskBitOf: bit 0 leaf, bit 1 blue, bit 2 soul. Mask 5 therefore starts
    // the first and the third.
    const int modes[] = {UnitSoulEffect::kLeaf, UnitSoulEffect::kBlue, UnitSoulEffect::kStamina};
    for (int bit = 0; bit < 3; ++bit)
        if (typeMask & (1 << bit))
            StartEffect(modes[bit], kPostEffect);
}
