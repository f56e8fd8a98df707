/*
 * Feeds token descriptions to the notification manager singleton and reads back what it stored:
 * angle brackets and spaces are dropped, and a token too long to store leaves the earlier one in
 * place.
 */
#include "engine/platform/VtNotificationManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NotificationManager, DeviceTokenIsNullUntilOneArrives)
{
    EXPECT_EQ(nullptr, VtNotificationManager::GetInstance()->DeviceToken_Get());
}

TEST(NotificationManager, DeviceTokenDescriptionLosesBracketsAndSpaces)
{
    struct Case {
        const char* description;
        const char* token;
    };
    const Case cases[] = {
        {"<0a1b2c3d 4e5f6071 8293a4b5>", "0a1b2c3d4e5f60718293a4b5"},
        {"0a1b 2c3d", "0a1b2c3d"},
        {"<<ff>>", "ff"},
    };
    VtNotificationManager* manager = VtNotificationManager::GetInstance();
    for (const Case& c : cases) {
        manager->DeviceToken_Set(c.description);
        EXPECT_STREQ(c.token, manager->DeviceToken_Get()) << c.description;
    }
}

TEST(NotificationManager, TokenThatDoesNotFitIsRefusedAndTheOldOneKept)
{
    VtNotificationManager* manager = VtNotificationManager::GetInstance();
    manager->DeviceToken_Set("<abcd>");
    // Without its brackets this is 128 characters, one more than the longest token accepted; the
    // 127 character one below still fits and replaces abcd.
    manager->DeviceToken_Set(("<" + std::string(128, 'e') + ">").c_str());
    EXPECT_STREQ("abcd", manager->DeviceToken_Get());
    manager->DeviceToken_Set(std::string(127, 'f').c_str());
    EXPECT_EQ(std::string(127, 'f'), manager->DeviceToken_Get());
}

} // namespace
