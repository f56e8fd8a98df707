// A purchase ended by SIGKILL at every instant that matters: at each atomic file commit of
// the client (the kill happens before the rename), as each billing request arrives (the
// server never sees it) and right after the billing server made each answer (the server
// acted, the client never learns). The client runs in a child process on a home of its
// own; after the kill it starts again three times on the same home, each time asking for a
// purchase. The world is killed and restarted too, right after each billing answer: once
// the answer reached the client, and once before it was sent; the client goes on against
// the restarted world, then starts again three times. Every store payment must be credited
// exactly once, no success may be shown for a credit that did not happen, and every start
// after the kill ends in a success.

#include "engine/ios/VtCorvaneBillingIOS.h"
#include "port/clients/StoreClient.h"
#include "port/clients/StoreTransactionFile.h"
#include "port/core/Paths.h"
#include "port/core/Settings.h"
#include "port/fs/AtomicFile.h"
#include "tests/support/app/ChildTestRun.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/net/BillingServer.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/player/PendingPurchaseFile.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::BillingServer;
using testsupport::ChildTestRun;
using testsupport::FakeServer;

constexpr const char* kChildTest = "PurchaseCrashPointChild.BuysOneProduct";
constexpr const char* kHomeVariable = "GLIMMERFOLK_CRASH_HOME";
constexpr const char* kBaseVariable = "GLIMMERFOLK_CRASH_BASE";
constexpr const char* kKillAtCommitVariable = "GLIMMERFOLK_CRASH_KILL_AT_COMMIT";
constexpr const char* kLedgerName = "crash_ledger.txt";
constexpr const char* kProduct = "pack_7";
constexpr int kRestarts = 3;

// Lines the child appends as things happen: "paid <store id>" when a payment is made
// durable by the store, "success <order number>" and "fail" for the outcomes shown.
class Ledger {
  public:
    explicit Ledger(const std::string& path) : m_fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600)) {}
    ~Ledger() { ::close(m_fd); }
    void Append(const std::string& line) const
    {
        const std::string text = line + "\n";
        EXPECT_EQ(static_cast<ssize_t>(text.size()), ::write(m_fd, text.data(), text.size()));
    }

  private:
    int m_fd;
};

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The purchased transactions of a store file about to be committed.
std::vector<std::string> PurchasedIn(const std::string& storeFile)
{
    std::vector<std::string> identifiers;
    for (const Json::Value& transaction : ParseJson(ReadWhole(storeFile)))
        if (transaction.isObject() && transaction["state"].asString() == "purchased")
            identifiers.push_back(transaction["identifier"].asString());
    return identifiers;
}

class LedgerBridge : public CorvaneBillingDelegate {
  public:
    explicit LedgerBridge(const Ledger& ledger) : m_ledger(ledger) {}
    void onSetPurchaseResult(const char* text) override { m_order = ParseJson(text)["ProuctID"].asString(); }
    void onSetPurchaseProduct(const char*) override {}
    void onPurchaseSuccess() override { End("success " + m_order); }
    void onPurchaseFail() override { End("fail"); }
    bool Ended() const { return m_ended; }

  private:
    void End(const std::string& line)
    {
        m_ledger.Append(line);
        m_ended = true;
    }

    const Ledger& m_ledger;
    std::string m_order;
    bool m_ended = false;
};

// One run of the client in the child: the billing flow buys one product against the
// parent's billing server, and the process kills itself at the commit asked for.
TEST(PurchaseCrashPointChild, BuysOneProduct)
{
    const std::string home = Environment(kHomeVariable);
    if (home.empty())
        GTEST_SKIP() << "runs only as the child of the crash-point tests";
    testsupport::TestRoots roots(home + "/bundle", home);
    port::Settings::Set("store_mode", "sandbox");
    const Ledger ledger(home + "/" + kLedgerName);
    const int killAt = std::atoi(Environment(kKillAtCommitVariable).c_str());
    int commits = 0;
    port::AtomicFile::SetCommitObserver([&](const std::string& temporary, const std::string& target) {
        if (++commits == killAt)
            ::raise(SIGKILL);
        if (target == port::StoreTransactionFile::Path())
            for (const std::string& identifier : PurchasedIn(temporary))
                ledger.Append("paid " + identifier);
        return true;
    });

    LedgerBridge bridge(ledger);
    VtCorvaneBillingIOS flow(&bridge);
    const std::string base = Environment(kBaseVariable);
    flow.Initialize(42, "kakao42", "GAME01", "corvane", "1001", base + BillingServer::kRegister + ".php",
                    base + BillingServer::kVerify + ".php", base + BillingServer::kConsume + ".php",
                    FakeServer::kDefaultKey);
    flow.PurchaseRequest(kProduct, "");
    EXPECT_TRUE(testsupport::ReplyPump::Until([&] { return bridge.Ended(); }, [] {}));
}

enum class KillAt { Commit, BillingArrival, BillingAnswer, WorldAfterBillingAnswer, WorldWithBillingAnswer };

struct CrashTable {
    KillAt killAt;
    bool strict;
};

std::string Describe(const ::testing::TestParamInfo<CrashTable>& info)
{
    const char* names[] = {"AtEachCommit", "BeforeTheBillingServerSeesEachRequest", "AfterEachBillingAnswer",
                           "WorldRestartedAfterEachBillingAnswer", "WorldRestartedBeforeEachBillingAnswerIsSent"};
    return names[static_cast<int>(info.param.killAt)] + std::string(info.param.strict ? "Strict" : "Lenient");
}

// The last outcome the child wrote to the ledger.
std::string LastOutcome(const std::string& ledger)
{
    std::string outcome;
    std::istringstream lines(ReadWhole(ledger));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("paid ", 0) != 0)
            outcome = line;
    return outcome;
}

class PurchaseCrashPoint : public ::testing::TestWithParam<CrashTable> {
  protected:
    // One home, one billing server: the purchase killed at the point, then the restarts.
    // False when the run ended before it reached the point (the table is done).
    bool RunPoint(int point)
    {
        testsupport::TestRoots roots;
        FakeServer server;
        BillingServer billing(server);
        billing.SetStrict(GetParam().strict);
        const std::string home = roots.Home();
        std::map<std::string, std::string> environment{{kHomeVariable, home}, {kBaseVariable, server.GameBase()}};
        if (GetParam().killAt == KillAt::Commit)
            environment[kKillAtCommitVariable] = std::to_string(point);

        if (!RunChild(environment, billing, point))
            return false;
        environment.erase(kKillAtCommitVariable);
        for (int restart = 0; restart < kRestarts; ++restart) {
            EXPECT_TRUE(RunChild(environment, billing, 0)) << "restart " << restart << " after point " << point << ":\n"
                                                           << ReadWhole(home + "/child.txt");
            EXPECT_EQ(0u, LastOutcome(home + "/" + kLedgerName).rfind("success ", 0))
                << "the purchase of restart " << restart << " after point " << point << " completes";
        }
        ExpectEveryPaymentCreditedOnce(home, billing, point);
        return true;
    }

    bool RestartsTheWorld() const
    {
        return GetParam().killAt == KillAt::WorldAfterBillingAnswer ||
               GetParam().killAt == KillAt::WorldWithBillingAnswer;
    }

    // Runs the child; with `point` > 0, the client is killed, or the world restarted, at the
    // point: that many commits, or billing requests arrived (the last one lost unseen) or
    // answered. With `point` 0, true when the child passed; otherwise whether the point was
    // reached.
    bool RunChild(const std::map<std::string, std::string>& environment, BillingServer& billing, int point)
    {
        ChildTestRun child(kChildTest, environment, environment.at(kHomeVariable) + "/child.txt");
        std::atomic<int> requests{0};
        const auto atPoint = [&] { return point > 0 && ++requests == point; };
        const auto killAtPoint = [&] {
            const bool reached = atPoint();
            if (reached)
                child.Kill();
            return reached;
        };
        switch (GetParam().killAt) {
        case KillAt::Commit:
            break;
        case KillAt::BillingArrival:
            billing.SetArrivalHook([&](const std::string&) { return !killAtPoint(); });
            break;
        case KillAt::BillingAnswer:
            billing.SetHook([&](const std::string&) {
                killAtPoint();
                return true;
            });
            break;
        case KillAt::WorldAfterBillingAnswer:
        case KillAt::WorldWithBillingAnswer:
            billing.SetHook([&](const std::string&) {
                if (!atPoint())
                    return true;
                billing.RestartWorld();
                return GetParam().killAt == KillAt::WorldAfterBillingAnswer;
            });
            break;
        }
        const ChildTestRun::End end = child.Wait();
        billing.SetArrivalHook({});
        billing.SetHook({});
        if (point == 0)
            return end == ChildTestRun::End::Passed;
        if (!RestartsTheWorld())
            return end == ChildTestRun::End::Killed;
        EXPECT_EQ(ChildTestRun::End::Passed, end) << "the run the world restarted in ends";
        return requests >= point;
    }

    static void ExpectEveryPaymentCreditedOnce(const std::string& home, BillingServer& billing, int point)
    {
        std::set<std::string> paid;
        std::vector<std::string> shown;
        std::istringstream lines(ReadWhole(home + "/" + kLedgerName));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("paid ", 0) == 0)
                paid.insert(line.substr(5));
            else if (line.rfind("success ", 0) == 0)
                shown.push_back(line.substr(8));
        }
        std::multiset<std::string> credited;
        std::set<std::string> creditOrders;
        for (const localworld::BillingCredit& credit : billing.Credits()) {
            credited.insert(credit.marketTransactionId);
            creditOrders.insert(std::to_string(credit.orderNumber));
        }
        SCOPED_TRACE("killed at point " + std::to_string(point));
        EXPECT_EQ(std::multiset<std::string>(paid.begin(), paid.end()), credited)
            << "each paid purchase credited exactly once";
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size()) << "one success per credit";
        for (const std::string& order : shown)
            EXPECT_TRUE(creditOrders.count(order)) << "success shown for credit " << order;
        EXPECT_GE(shown.size(), static_cast<size_t>(kRestarts)) << "the later purchases complete";
        EXPECT_TRUE(port::StoreClient::UnfinishedInFile().empty()) << "the store has nothing unfinished";
        const auto pending = testsupport::PendingPurchaseFile::ReadPurchases(port::Paths::Documents());
        EXPECT_TRUE(pending && pending->empty()) << "no purchase left pending";
    }
};

TEST_P(PurchaseCrashPoint, EveryPaymentIsCreditedOnceAndLaterPurchasesComplete)
{
    int point = 1;
    while (RunPoint(point) && !HasFailure())
        ++point;
    EXPECT_GT(point, 3) << "the purchase passes several points";
}

INSTANTIATE_TEST_SUITE_P(Table, PurchaseCrashPoint,
                         ::testing::Values(CrashTable{KillAt::Commit, false}, CrashTable{KillAt::Commit, true},
                                           CrashTable{KillAt::BillingArrival, false},
                                           CrashTable{KillAt::BillingArrival, true},
                                           CrashTable{KillAt::BillingAnswer, false},
                                           CrashTable{KillAt::BillingAnswer, true},
                                           CrashTable{KillAt::WorldAfterBillingAnswer, false},
                                           CrashTable{KillAt::WorldAfterBillingAnswer, true},
                                           CrashTable{KillAt::WorldWithBillingAnswer, false},
                                           CrashTable{KillAt::WorldWithBillingAnswer, true}),
                         Describe);

} // namespace
