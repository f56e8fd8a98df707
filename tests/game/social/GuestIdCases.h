#pragma once
// The guest identities the networks of this device make, as one table both network suites
// run: an id from the local clock (year to minute, then the seconds times 100000 without
// padding) unless the account is a guest account with its id in the e-mail text.

#include "game/foundation/managers/Social.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "port/core/Clock.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace guestids {

// 2026-12-13 19:24:00 UTC; the tests run in UTC.
constexpr double kMinuteStart = 1797189840.0;

struct Case {
    const char* name;
    double secondsPastMinute;
    int32_t loginType;
    const char* email;
    const char* id;
    int64_t numericId;
};

constexpr Case kCases[] = {
    {"5.0 s past the minute", 5.0, 2, "", "202612131924500000", 202612131924500000LL},
    {"0.5 s past the minute", 0.5, 0, "", "20261213192450000", 20261213192450000LL},
    {"a guest account keeps its id", 5.0, UserDataManager::kGuestLogin, "2024010112000123", "2024010112000123",
     2024010112000123LL},
    {"a guest account's id that is no number", 5.0, UserDataManager::kGuestLogin, "guest-ann", "guest-ann", 0},
    {"another account kind takes a clock id", 0.5, 2, "ann@example.com", "20261213192450000", 20261213192450000LL},
};

// Runs every case on a new network from `make`.
inline void ExpectGuestIds(const std::function<std::unique_ptr<Social>()>& make)
{
    UserDataManager* data = UserDataManager::GetInstance();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        port::Clock::SetRealTimeSource([c] { return kMinuteStart + c.secondsPastMinute; });
        data->SetEmail(c.email);
        data->SetLoginType(c.loginType);
        std::unique_ptr<Social> network = make();
        network->LogInAsGuest();
        const SocialUser* me = network->GetMyUser();
        ASSERT_NE(nullptr, me);
        EXPECT_STREQ(c.id, me->m_szId);
        EXPECT_EQ(c.numericId, me->m_llId);
        EXPECT_EQ(1, me->m_bGuest);
        EXPECT_STREQ("GUEST", me->m_szNickname);
        EXPECT_EQ(nullptr, me->m_pNetworkUser);
        EXPECT_EQ(2, network->GetFriendCount()) << "the placeholder friends";
        EXPECT_TRUE(network->IsLoggedIn());
        EXPECT_FALSE(log.Contains(c.id)) << "the id is a login identifier";
        EXPECT_TRUE(log.Contains("signed in as a guest"));
    }
    port::Clock::SetRealTimeSource({});
}

} // namespace guestids
