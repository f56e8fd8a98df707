// JSON text through VtJSONParser, walked the way callers walk it.
#include "engine/platform/net/VtJSONParser.h"
#include "fuzz/FuzzEnvironment.h"

#include <cstdlib>
#include <string>

namespace {

void Walk(VtJSONParser* node, int depth)
{
    if (!node || depth > 8)
        return;
    for (const char* name : {"result", "data", "list", "id", "name", "count"}) {
        node->GetInt(name);
        node->GetInt64(name);
        node->GetString(name);
        Walk(node->GetObject(name), depth + 1);
        VtJSONParser* array = node->GetArray(name);
        if (array) {
            for (int i = 0; i < array->GetArraySize() && i < 4; ++i)
                Walk(array->GetArrayItem(i), depth + 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    const std::string text(reinterpret_cast<const char*>(data), size);
    VtJSONParser parser;
    parser.Parse(text.c_str());
    Walk(&parser, 0);
    std::free(parser.ToStyledString());
    return 0;
}
