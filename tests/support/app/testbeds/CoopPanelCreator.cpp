/*
 * Keeps one fixed layout for the co-op panels and works out from it the points a test taps. The
 * input and search rectangles feed both the setup and the tap points, while the row offsets are
 * separate numbers that must agree with where the panels place their buttons. A test takes a
 * setup, changes what it needs and passes it to Create.
 */
#include "tests/support/app/testbeds/CoopPanelCreator.h"

#include "game/coop/CoopDrawing.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"

namespace testsupport {
namespace {

// Centred on 0 because x counts from the list's centre: around 340 it covers 140 to 540.
const VtRect kHeader = VtRect::Make(-200, 0, 400, 30);
const VtRect kList = VtRect::Make(100, 150, 500, 300);
const VtRect kScrollBar = VtRect::Make(640, 150, 20, 200);
const VtRect kInput = VtRect::Make(100, 100, 300, 40);
const VtRect kSearch = VtRect::Make(420, 100, 80, 40);

SpriteDataManager* CoopSprites()
{
    // Looked up on each call, so a setup made after the atlas was reloaded gets the current set.
    return SpriteDataManagerAtlas::GetInstance()->Get(kSheetSng);
}

} // namespace

SNGFriendPanel::Setup CoopPanelCreator::FriendSetup()
{
    SNGFriendPanel::Setup setup;
    setup.sprites = CoopSprites();
    setup.panelRect = VtRect::Make(50, 100, 700, 360);
    setup.listRect = kList;
    setup.scrollBarRect = kScrollBar;
    // One rectangle serves every section, since its y of 0 counts from that section's top.
    for (VtRect& header : setup.headerRects)
        header = kHeader;
    setup.addMaxRect = VtRect::Make(300, 100, 100, 40);
    setup.maxFriends = kMaxFriends;
    setup.addMaxPrice = kAddMaxPrice;
    return setup;
}

SNGSearchPanel::Setup CoopPanelCreator::SearchSetup()
{
    SNGSearchPanel::Setup setup;
    setup.sprites = CoopSprites();
    setup.panelRect = VtRect::Make(50, 60, 700, 400);
    setup.listRect = kList;
    setup.scrollBarRect = kScrollBar;
    for (VtRect& header : setup.headerRects)
        header = kHeader;
    setup.searchButtonRect = kSearch;
    setup.inputButtonRect = kInput;
    return setup;
}

std::unique_ptr<SNGFriendPanel> CoopPanelCreator::Create(const SNGFriendPanel::Setup& setup)
{
    auto panel = std::make_unique<SNGFriendPanel>();
    panel->Init(setup);
    return panel;
}

std::unique_ptr<SNGSearchPanel> CoopPanelCreator::Create(const SNGSearchPanel::Setup& setup)
{
    auto panel = std::make_unique<SNGSearchPanel>();
    panel->Init(setup);
    return panel;
}

// The experience and connection time are fixed so that rows come out alike; a test can change them
// on the returned record.
SNGFriendData CoopPanelCreator::Friend(int friendSeq, int state, const std::string& nickname,
                                       const std::string& facebookId)
{
    SNGFriendData record;
    record.friendSeq = friendSeq;
    record.state = state;
    record.nickname = nickname;
    record.facebookId = facebookId;
    record.exp = 0;
    record.secondsSinceConnection = 3600;
    return record;
}

SNGSearchData CoopPanelCreator::Invitee(int seq, const std::string& facebookId)
{
    SNGSearchData record;
    record.seq = seq;
    record.facebookId = facebookId;
    record.flag = true;
    return record;
}

VtPoint CoopPanelCreator::RowButton(double rowTop, int index)
{
    // With the list at 150 and a 30-high header, the first row starts at 180 and its first button
    // is hit at (480, 210); the next row, 59 lower, at (480, 269). Any index but 0 means the
    // second button.
    return VtPoint::Make(kListX + (index == 0 ? 140 : 50), rowTop + 30);
}

VtPoint CoopPanelCreator::Header(double sectionTop)
{
    return VtPoint::Make(kListX, sectionTop + kHeaderHeight / 2);
}

VtPoint CoopPanelCreator::InputButton()
{
    // The 20 is half the rectangle's height of 40, giving (250, 120); a change of height needs a
    // change here too.
    return VtPoint::Make(kInput.x + kInput.width / 2, kInput.y + 20);
}

VtPoint CoopPanelCreator::SearchButton()
{
    return VtPoint::Make(kSearch.x + kSearch.width / 2, kSearch.y + 20);
}

} // namespace testsupport
