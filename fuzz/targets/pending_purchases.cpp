// The file of pending purchases ("corvaneBilling.save", a property list) read by the
// billing library at start-up, each entry taken as a purchase.
#include "fuzz/FuzzEnvironment.h"
#include "game/store/DataSaver.h"
#include "game/store/Purchase.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    const std::string path = DataSaver::Path();
    FuzzEnvironment::WriteFile(path, data, size);
    if (std::optional<Json::Value> requests = DataSaver::loadFile())
        for (const Json::Value& entry : *requests)
            Purchase::initWithDictionary(entry);
    std::error_code ignored;
    std::filesystem::remove(path + ".damaged", ignored);
    return 0;
}
