// The game's own transfers against the world: its cookie store sends every cookie the world
// set on the scripts' path in one "Cookie" header, as a browser does, and the world finds
// each cookie it reads there.

#include "engine/platform/net/VtHttpDownload.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestParams.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/tools/local_world/LocalWorld.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <string>

namespace {

using localworldtest::LocalWorld;

constexpr const char* kGuestId = "900000000000000077";

class GameCookies : public LocalWorld {
  protected:
    // The children of the reply's "server" element, by name, to a request the game's request
    // layer sends; empty when no reply comes.
    std::map<std::string, std::string> Send(int id, const std::string& script, const RequestParams& params) const
    {
        const std::string url = m_world->BaseUrl() + "/gs/" + script;
        VtHttpDownload* download = RXHttp::GetInstance()->Request(id, url.c_str(), params);
        std::map<std::string, std::string> fields;
        if (!download ||
            !testsupport::ReplyPump::Until([download] { return download->ObjectCanBedeletedByOwner(); }, nullptr))
            return fields;
        const RXHttpRequest* reply = RXHttp::GetInstance()->TakeResponseById(id);
        TiXmlDocument document;
        const TiXmlElement* server = reply ? reply->ServerElement(&document) : nullptr;
        for (const TiXmlElement* child = server ? server->FirstChildElement() : nullptr; child;
             child = child->NextSiblingElement())
            fields[child->Value()] = child->GetText() ? child->GetText() : "";
        return fields;
    }

    std::map<std::string, std::string> LogIn() const
    {
        RequestParams params;
        params.Set("szEmail", kGuestId).Set("szUID", "game-device").Set("szNickname", "Guest").SetInt("byGuest", 1);
        return Send(HP_LOGIN_KAKAO, "login_kakao.php", params);
    }
};

// The log-in of a guest whose account is being withdrawn hands the game the withdrawal
// cookie; the game's cancel, sent as the start screen sends it with the game's log-in cookie
// beside it, gets the account back.
TEST_F(GameCookies, TheCancelCarriesTheWithdrawalCookieBesideTheLogInCookie)
{
    const std::map<std::string, std::string> first = LogIn();
    ASSERT_EQ("1", first.count("bySuccess") ? first.at("bySuccess") : "no reply");
    RequestParams withdraw;
    withdraw.Set("seq", first.at("nSeq").c_str()).Set("email", kGuestId);
    ASSERT_EQ("1", Send(HP_OPTION_GAME_QUIT, "withdraw.php", withdraw)["ret"]);
    ASSERT_EQ("2", LogIn()["bySuccess"]);

    RequestParams cancel;
    cancel.SetInt("seq", -1).Set("email", kGuestId);
    EXPECT_EQ("1", Send(HP_WITHDRAW_CANCEL, "withdrawcancel.php", cancel)["ret"]);
    EXPECT_TRUE(WaitForLogged("POST /gs/withdrawcancel.php 200"));
    const std::map<std::string, std::string> back = LogIn();
    EXPECT_EQ("1", back.count("bySuccess") ? back.at("bySuccess") : "no reply");
    EXPECT_EQ(first.at("nSeq"), back.count("nSeq") ? back.at("nSeq") : "");
}

} // namespace
