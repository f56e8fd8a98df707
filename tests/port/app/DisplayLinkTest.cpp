/*
 * Checks that a display link joins the ticks of TickAll when it is built and leaves them when it
 * is destroyed, even in the middle of a tick.
 */
#include "port/app/DisplayLink.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DisplayLink, TicksOnlyWhileItExists)
{
    int ticks = 0;
    auto link = std::make_unique<port::DisplayLink>([&] { ++ticks; });
    EXPECT_EQ(1, port::DisplayLink::TickAll());
    link.reset();
    EXPECT_EQ(0, port::DisplayLink::TickAll());
    EXPECT_EQ(1, ticks);
    EXPECT_EQ(0, port::DisplayLink::LiveCount());
}

TEST(DisplayLink, ATargetMayRemoveItsOwnLinkOrOneNotYetTicked)
{
    int laterTicks = 0;
    std::unique_ptr<port::DisplayLink> first;
    std::unique_ptr<port::DisplayLink> later;
    // The callback destroys the second link before its turn and then the link it is running from,
    // so TickAll counts 1.
    first = std::make_unique<port::DisplayLink>([&] {
        later.reset();
        first.reset();
    });
    later = std::make_unique<port::DisplayLink>([&] { ++laterTicks; });

    EXPECT_EQ(1, port::DisplayLink::TickAll());
    EXPECT_EQ(0, laterTicks);
    EXPECT_EQ(0, port::DisplayLink::LiveCount());
}

TEST(DisplayLink, ALinkCreatedDuringATickWaitsForTheNextRefresh)
{
    int newTicks = 0;
    std::unique_ptr<port::DisplayLink> created;
    port::DisplayLink creator([&] {
        // The guard keeps the second tick from replacing the new link, which then gets its first
        // tick.
        if (!created)
            created = std::make_unique<port::DisplayLink>([&] { ++newTicks; });
    });
    port::DisplayLink::TickAll();
    EXPECT_EQ(0, newTicks);
    port::DisplayLink::TickAll();
    EXPECT_EQ(1, newTicks);
}

} // namespace
