// The preferences file (a property list) read by the user-defaults store, each kind of
// value asked for the way the SDK and the game ask; the store reads each input anew.
#include "fuzz/FuzzEnvironment.h"
#include "port/plist/UserDefaults.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    port::UserDefaults::Reload();
    const std::string path = port::UserDefaults::FilePath();
    FuzzEnvironment::WriteFile(path, data, size);
    for (const char* key : {"retryCount", "accessCount", "name", "flag"}) {
        port::UserDefaults::Integer(key);
        port::UserDefaults::Text(key);
        port::UserDefaults::Flag(key);
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return 0;
}
