#include "port/clients/StoreClient.h"

#include "port/clients/CallRecorder.h"

namespace port {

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

void StoreClient::RequestPurchase(const std::string& productId, const std::string& receiver)
{
    Recorder().Record("purchase", productId + "|" + receiver);
}

} // namespace port
