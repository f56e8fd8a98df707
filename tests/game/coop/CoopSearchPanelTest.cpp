#include "engine/platform/widgets/VtTextField.h"
#include "game/coop/SNGSearchData.h"
#include "game/coop/SNGSearchObject.h"
#include "game/coop/SNGSearchPanel.h"
#include "game/foundation/ui/Scroll.h"
#include "tests/game/coop/CoopPanelTestBed.h"
#include "tests/support/app/standins/TextFieldScript.h"
#include "tests/support/app/testbeds/CoopPanelCreator.h"
#include "tests/support/net/CoopReplies.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace coop {
namespace {

using testsupport::CoopPanelCreator;
using testsupport::CoopReplies;
using testsupport::FakeRequestRecord;
using Results = std::vector<CoopReplies::Result>;

constexpr const char* kNickname = "coop_search_bynickname";
constexpr const char* kRecommend = "coop_search_recommand_friends";
constexpr const char* kRegistry = "coop_search_registry_friends";
constexpr const char* kInvite = "coop_search_invite_facebookfriends";

class CoopSearchPanel : public CoopPanelTestBed {
  protected:
    void TearDown() override
    {
        panel.reset();
        CoopPanelTestBed::TearDown();
    }

    // Updated and drawn every frame; touches go to it after the popups.
    void Create(const SNGSearchPanel::Setup& setup)
    {
        panel = CoopPanelCreator::Create(setup);
        step = [this] {
            panel->Update();
            panel->Draw();
        };
        touchPanel = [this] { panel->Touch(); };
        Frame();
    }
    // The soul reply; each recommendation page answers the request index it is filed under.
    void CreateWithPages(const std::map<std::string, Results>& pages)
    {
        server.QueueReply("coop_mysoul", CoopReplies::Soul(3, 0, 5, 1000));
        server.AnswerAlways(kRecommend, [pages](const FakeRequestRecord& request) {
            const auto page = pages.find(request.params.count("reqidx") ? request.params.at("reqidx") : "");
            return CoopReplies::Results(page == pages.end() ? Results() : page->second);
        });
        SNGSearchPanel::Setup setup = CoopPanelCreator::SearchSetup();
        setup.requestSoul = true;
        Create(setup);
        ASSERT_TRUE(Settled());
    }
    bool Settled()
    {
        return FramesUntil([this] { return panel->GetRequestKind() == SNGSearchPanel::kNoRequest; });
    }
    // The last request sent to the script; fails the test when none was.
    FakeRequestRecord LastSent(const std::string& script) const
    {
        const std::vector<FakeRequestRecord> sent = Sent(script);
        EXPECT_FALSE(sent.empty()) << "no " << script << " request";
        return sent.empty() ? FakeRequestRecord() : sent.back();
    }
    std::vector<FakeRequestRecord> Sent(const std::string& script) const
    {
        std::vector<FakeRequestRecord> sent;
        for (const FakeRequestRecord& request : server.Requests())
            if (request.script == script)
                sent.push_back(request);
        return sent;
    }
    std::vector<int> Section1Seqs() const
    {
        std::vector<int> seqs;
        for (const auto& row : panel->GetRows(1))
            seqs.push_back(row->GetData()->seq);
        return seqs;
    }
    // Opens the text field with the input button, types into it and, if asked, presses Return.
    void Type(const std::string& text, bool pressReturn)
    {
        Tap(CoopPanelCreator::InputButton());
        ASSERT_NE(nullptr, panel->GetTextField());
        fields.Tap(panel->GetTextField()->GetView());
        fields.Type(text);
        if (pressReturn)
            fields.Return();
        Frame();
    }

    testsupport::TextFieldScript fields;
    std::unique_ptr<SNGSearchPanel> panel;
};

// After the soul reply the pages follow each other, each asking from the lowest index of the
// one before, until a page brings nobody (the player's own record does not count) or six
// pages were read.
TEST_F(CoopSearchPanel, RecommendationPagesFollowTheSoulReply)
{
    struct Case {
        const char* name;
        std::map<std::string, Results> pages;
        std::vector<std::string> requestIndexes;
        size_t rows;
    } cases[] = {
        {"full pages",
         {{"-1", {{100, 200, "A"}, {105, 300, "B"}}},
          {"100", {{90, 201, "P"}, {95, 301, "P"}}},
          {"90", {{80, 202, "P"}, {85, 302, "P"}}},
          {"80", {{70, 203, "P"}, {75, 303, "P"}}},
          {"70", {{60, 204, "P"}, {65, 304, "P"}}},
          {"60", {{50, 205, "P"}, {55, 305, "P"}}},
          {"50", {{40, 206, "P"}, {45, 306, "P"}}}},
         {"-1", "100", "90", "80", "70", "60"},
         12},
        {"own record only", {{"-1", {{50, kPlayerSeq, "Me"}}}, {"50", {{40, 201, "P"}}}}, {"-1"}, 0},
        {"empty second page", {{"-1", {{100, 200, "P"}, {90, 201, "P"}}}}, {"-1", "90"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Sent(kRecommend).size();
        CreateWithPages(c.pages);
        Frames(5);
        const std::vector<FakeRequestRecord> sent = Sent(kRecommend);
        std::vector<std::string> indexes;
        for (size_t i = before; i < sent.size(); ++i)
            indexes.push_back(sent[i].params.at("reqidx"));
        EXPECT_EQ(c.requestIndexes, indexes);
        EXPECT_EQ(c.rows, panel->GetRows(1).size());
        EXPECT_TRUE(TextsOfType(kIndicatorType).empty());
    }
}

// Return in the text field searches the typed text, which travels as one value however it
// is written; the found player becomes the result row and the nickname is forgotten.
TEST_F(CoopSearchPanel, ReturnSearchesTheTypedTextAsOneValue)
{
    Create(CoopPanelCreator::SearchSetup());
    int found = 80;
    for (const std::string typed : {"Eve", "a&b=c", "x?seq=7&y"}) {
        SCOPED_TRACE(typed);
        server.QueueReply(kNickname, CoopReplies::Results({{1, found, typed}}));
        Type(typed, true);
        ASSERT_TRUE(Settled());
        const FakeRequestRecord request = LastSent(kNickname);
        EXPECT_EQ(typed, request.params.at("nickname"));
        EXPECT_EQ("42", request.params.at("seq"));
        EXPECT_EQ(0u, request.params.count("b"));
        EXPECT_EQ(0u, request.params.count("y"));
        EXPECT_EQ(nullptr, panel->GetTextField());
        EXPECT_EQ("", panel->GetNickname());
        ASSERT_NE(nullptr, panel->GetResultRow());
        EXPECT_EQ(80, panel->GetResultRow()->GetData()->seq) << "a shown result row stays";
        ++found;
    }
}

// The close button hands the typed text over as the nickname; the search button then uses
// it, and after a finished search an empty field searches for nothing.
TEST_F(CoopSearchPanel, TheSearchButtonUsesTheRememberedNickname)
{
    Create(CoopPanelCreator::SearchSetup());
    Type("Finn", false);
    panel->TakeInputText();
    EXPECT_EQ(nullptr, panel->GetTextField());
    EXPECT_EQ("Finn", panel->GetNickname());
    EXPECT_TRUE(Sent(kNickname).empty());
    for (const char* expected : {"Finn", ""}) {
        server.QueueReply(kNickname, CoopReplies::Results({}));
        Tap(CoopPanelCreator::SearchButton());
        ASSERT_TRUE(Settled());
        EXPECT_EQ(expected, LastSent(kNickname).params.at("nickname"));
        EXPECT_EQ("", panel->GetNickname());
    }
}

// A registry reply removes the result row and the recommended row of that player.
TEST_F(CoopSearchPanel, ARegistryReplyRemovesTheRowsOfThatPlayer)
{
    CreateWithPages({{"-1", {{100, 80, "Ann"}, {90, 81, "Bob"}}}});
    server.QueueReply(kNickname, CoopReplies::Results({{1, 80, "Ann"}}));
    Tap(CoopPanelCreator::SearchButton());
    ASSERT_TRUE(Settled());
    ASSERT_NE(nullptr, panel->GetResultRow());
    server.QueueReply(kRegistry, CoopReplies::FriendSeq(80, "ok"));
    // The result row is drawn first, at the list's top.
    Tap(CoopPanelCreator::RowButton(CoopPanelCreator::kListTop));
    ASSERT_TRUE(Settled());
    EXPECT_EQ("80", LastSent(kRegistry).params.at("friendsseq"));
    EXPECT_EQ(nullptr, panel->GetResultRow());
    EXPECT_EQ(std::vector<int>{81}, Section1Seqs());
    EXPECT_EQ(std::vector<std::string>{"Friend request sent"}, TextsOfType(kMessageType));
}

// A click on an invitee's button sends its Facebook id; the reply removes that row.
TEST_F(CoopSearchPanel, AnInvitationRemovesTheInvitedRow)
{
    SNGSearchPanel::Setup setup = CoopPanelCreator::SearchSetup();
    setup.invitees = {{CoopPanelCreator::Invitee(0, "fb-1"), nullptr}, {CoopPanelCreator::Invitee(0, "fb-2"), nullptr}};
    Create(setup);
    EXPECT_EQ(SNGSearchObject::kInviteFace, panel->GetRows(0).front()->GetFace());
    server.QueueReply(kInvite, CoopReplies::FacebookId("fb-2", "ok"));
    // Section 0's header, then its rows.
    Tap(CoopPanelCreator::RowButton(CoopPanelCreator::kListTop + 30 + 59));
    ASSERT_TRUE(Settled());
    EXPECT_EQ("fb-2", LastSent(kInvite).params.at("fbid"));
    ASSERT_EQ(1u, panel->GetRows(0).size());
    EXPECT_EQ("fb-1", panel->GetRows(0).front()->GetData()->facebookId);
    EXPECT_EQ(std::vector<std::string>{"Invitation sent"}, TextsOfType(kMessageType));
}

// A failed search shows the server's message; no waiting indicator opens for a search, and
// either button closes the box. The nickname of a failed search stays, but newly typed text
// replaces it.
TEST_F(CoopSearchPanel, AFailedSearchShowsTheMessageBox)
{
    Create(CoopPanelCreator::SearchSetup());
    struct Case {
        const char* typed;
        int button;
    } cases[] = {{"Zed", 11}, {"Amy", 104}};
    for (const Case& c : cases) {
        testsupport::FakeReplyOptions held;
        held.held = true; // while the search is checked in flight
        server.QueueReply(kNickname, CoopReplies::Failure("Nobody by that name"), held);
        Type(c.typed, true);
        EXPECT_NE(SNGSearchPanel::kNoRequest, panel->GetRequestKind()) << "the search is in flight";
        EXPECT_TRUE(TextsOfType(kIndicatorType).empty());
        server.ReleaseHeld();
        ASSERT_TRUE(Settled());
        EXPECT_EQ(c.typed, LastSent(kNickname).params.at("nickname"));
        EXPECT_EQ(c.typed, panel->GetNickname());
        EXPECT_EQ(std::vector<std::string>{"Nobody by that name"}, TextsOfType(kNoticeType));
        ASSERT_TRUE(testsupport::PopupInspector::ClickButton(panel->GetPopup(), c.button));
        Frames(2);
        EXPECT_EQ(-1, panel->GetPopup());
        EXPECT_TRUE(TextsOfType(kNoticeType).empty());
    }
}

// Collapsing a section while scrolled returns the list to the top.
TEST_F(CoopSearchPanel, CollapsingASectionReturnsToTheTop)
{
    SNGSearchPanel::Setup setup = CoopPanelCreator::SearchSetup();
    for (int row = 0; row < 8; ++row)
        setup.invitees.push_back({CoopPanelCreator::Invitee(0, "fb-" + std::to_string(row)), nullptr});
    Create(setup);
    panel->GetList()->SetOffset(0, 20);
    Frame();
    Tap(VtPoint::Make(CoopPanelCreator::kListX, CoopPanelCreator::kListTop + 5));
    EXPECT_FALSE(panel->IsExpanded(0));
    EXPECT_EQ(0.0, panel->GetList()->GetOffset().y);
}

} // namespace
} // namespace coop
