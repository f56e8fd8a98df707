/*
 * Sends events into the VtCorvaPop singleton with SystemCallback and checks who receives them:
 * nobody, a plain function, or a listener that comes before the function. The function's calls end
 * up in one vector shared by the tests, which the fixture empties before each of them.
 */
#include "game/social/bridges/VtCorvaPop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the plain function received; each test starts with none.
std::vector<int> g_functionCalls;

void RecordCall(int code, int a, int b)
{
    g_functionCalls.insert(g_functionCalls.end(), {code, a, b});
}

class RecordingListener : public VtCorvaPop::Listener {
  public:
    void OnEvent(int event, int value, void* data) override
    {
        // One event adds two ints to a flat list, so SystemCallback(1, 0, 0) leaves {1, 0}.
        calls.insert(calls.end(), {event, value});
        EXPECT_EQ(data, nullptr);
    }
    std::vector<int> calls;
};

class CorvaPop : public ::testing::Test {
  protected:
    void SetUp() override { g_functionCalls.clear(); }
};

TEST_F(CorvaPop, NothingRegisteredMeansNothingHappens)
{
    VtCorvaPop::GetInstance()->SystemCallback(3, 0, 0);
    EXPECT_TRUE(g_functionCalls.empty());
}

TEST_F(CorvaPop, PlainFunctionGetsTheEvent)
{
    VtCorvaPop::GetInstance()->Callback_Set(RecordCall);
    VtCorvaPop::GetInstance()->SystemCallback(4, 0, 0);
    EXPECT_EQ(g_functionCalls, (std::vector<int>{4, 0, 0}));
}

TEST_F(CorvaPop, ListenerWinsOverThePlainFunction)
{
    RecordingListener listener;
    VtCorvaPop::GetInstance()->Callback_Set(RecordCall);
    VtCorvaPop::GetInstance()->Listener_Set(&listener);
    VtCorvaPop::GetInstance()->SystemCallback(1, 0, 0);
    EXPECT_EQ(listener.calls, (std::vector<int>{1, 0}));
    EXPECT_TRUE(g_functionCalls.empty());

    // The listener lives on this test's stack, so it is unregistered before it goes out of scope.
    // Event 5 then shows that the function set earlier was kept.
    VtCorvaPop::GetInstance()->Listener_Set(nullptr);
    VtCorvaPop::GetInstance()->SystemCallback(5, 0, 0);
    EXPECT_EQ(g_functionCalls, (std::vector<int>{5, 0, 0}));
}

} // namespace
