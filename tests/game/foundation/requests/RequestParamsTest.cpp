/*
 * Checks that a query string, the chained setters and the JSON and query outputs of RequestParams
 * agree with one another. Queries also go through RequestCipher::QueryToJson, which must yield the
 * same text as FromQuery followed by ToJson.
 */
#include "game/foundation/requests/RequestParams.h"

#include "game/foundation/requests/RequestCipher.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RequestParams, QueryScanningRules)
{
    struct Case {
        const char* query;
        const char* json;
    };
    // JSON members come out sorted by name, whatever the query order. An empty piece between two
    // ampersands becomes a member with an empty name, while "=x" adds nothing. Later '=' and '?'
    // signs drop out of a value, so "b=c?d" gives "bcd", and percent codes stay undecoded.
    const Case cases[] = {
        {"?seq=5&level=7", "{\n   \"level\" : \"7\",\n   \"seq\" : \"5\"\n}\n"},
        {"?seq=5&&level=7", "{\n   \"\" : \"\",\n   \"level\" : \"7\",\n   \"seq\" : \"5\"\n}\n"},
        {"?a=1&a=2", "{\n   \"a\" : \"2\"\n}\n"},
        {"?a=b=c?d", "{\n   \"a\" : \"bcd\"\n}\n"},
        {"?flag", "{\n   \"flag\" : \"\"\n}\n"},
        {"?a=1&=x", "{\n   \"a\" : \"1\"\n}\n"},
        {"?v=%41+b", "{\n   \"v\" : \"%41+b\"\n}\n"},
    };
    for (const Case& c : cases) {
        std::string json;
        RequestCipher::QueryToJson(c.query, &json);
        EXPECT_EQ(c.json, json) << c.query;
        EXPECT_EQ(c.json, RequestParams::FromQuery(c.query).ToJson()) << c.query;
    }
}

TEST(RequestParams, BuilderMatchesTheStringForm)
{
    RequestParams built;
    // Lists are joined with dots, and an empty list still sends its name.
    built.SetInt("seq", 5).Set("email", "a@b.c").SetIntList("army", {3, 1, 2}).SetIntList("none", {});
    EXPECT_EQ(RequestParams::FromQuery("?seq=5&email=a@b.c&army=3.1.2&none=").ToJson(), built.ToJson());
}

TEST(RequestParams, RepeatedNameKeepsItsPlaceAndTakesTheLaterValue)
{
    RequestParams params;
    params.SetInt("seq", 1).Set("email", "x").SetInt("seq", 9);
    ASSERT_EQ(2u, params.Pairs().size());
    EXPECT_EQ((RequestParams::Pair{"seq", "9"}), params.Pairs()[0]);
    EXPECT_EQ("?seq=9&email=x", params.ToQuery());
}

TEST(RequestParams, QueryFormEncodesNamesAndValues)
{
    RequestParams params;
    params.Set("a b", "x&y=z").Set("k", "~");
    EXPECT_EQ("?a%20b=x%26y%3Dz&k=%7E", params.ToQuery());
    EXPECT_EQ("", RequestParams().ToQuery());
}

} // namespace
