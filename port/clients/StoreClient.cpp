#include "port/clients/StoreClient.h"

#include "port/app/MainThreadQueue.h"
#include "port/clients/CallRecorder.h"

#include <atomic>

namespace port {

namespace {

std::atomic<bool> g_outcomesFromTests{false};

} // namespace

CallRecorder& StoreClient::Recorder()
{
    static CallRecorder recorder("StoreClient");
    return recorder;
}

void StoreClient::InitializeBilling(const BillingSetup& setup)
{
    Recorder().Record("initialize billing", std::to_string(setup.userSeq) + " " + setup.userId + " " +
                                                setup.registerUrl + " " + setup.verifyUrl + " " + setup.consumeUrl);
}

void StoreClient::RequestPurchase(const std::string& productId, const std::string& receiver, Outcome outcome)
{
    Recorder().Record("purchase", productId + "|" + receiver);
    if (g_outcomesFromTests.load() || !outcome)
        return;
    MainThreadQueue::Post([outcome] { outcome(false); });
}

void StoreClient::SetOutcomesFromTests(bool fromTests) { g_outcomesFromTests.store(fromTests); }

} // namespace port
