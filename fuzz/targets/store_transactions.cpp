// The store stand-in's file of unfinished transactions (sandbox mode), read when the billing
// library starts observing the store: each transaction is delivered to it and a purchased
// one saved as a purchase with its date as text, as a restarted game does.
#include "fuzz/FuzzEnvironment.h"
#include "game/store/DataSaver.h"
#include "game/store/IAP.h"
#include "port/app/MainThreadQueue.h"
#include "port/clients/StoreClient.h"
#include "port/clients/StoreTransactionFile.h"
#include "port/core/Settings.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace {

class QuietDelegate : public IAPDelegate {
  public:
    void onInitialize(const IAPResult&) override {}
    void onGetRemainTransactions_purchases(const IAPResult&, const std::vector<Purchase>&) override {}
    void onPurchase_purchase(const IAPResult&, const Purchase*) override {}
    void onConsumeItems(const IAPResult&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    port::Settings::Set("store_mode", "sandbox");
    const std::string path = port::StoreTransactionFile::Path();
    FuzzEnvironment::WriteFile(path, data, size);
    QuietDelegate delegate;
    {
        std::unique_ptr<IAP> library = IAP::initWithDelegate_debuggable(&delegate, false);
        library->initialize();
        port::MainThreadQueue::RunPending();
    }
    port::StoreClient::Restart();
    std::error_code ignored;
    for (const std::string& written : {path, path + ".damaged", DataSaver::Path()})
        std::filesystem::remove(written, ignored);
    return 0;
}
