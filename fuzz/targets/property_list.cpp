// Any property-list file the game or the SDK reads from its home (XML or binary), read as
// they read it and written back as the preferences are.
#include "fuzz/FuzzEnvironment.h"
#include "port/core/Paths.h"
#include "port/plist/PropertyList.h"

#include <filesystem>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    const std::string path = port::Paths::Caches() + "/list.plist";
    FuzzEnvironment::WriteFile(path, data, size);
    if (std::optional<Json::Value> list = port::PropertyList::ReadFile(path))
        port::PropertyList::Parse(port::PropertyList::ToXml(*list));
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return 0;
}
