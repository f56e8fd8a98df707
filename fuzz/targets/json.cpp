// JSON text through VtJSONParser, walked the way callers walk it.
#include "engine/platform/net/VtJSONParser.h"
#include "fuzz/FuzzEnvironment.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Parsers and strings handed out belong to the caller.
void Walk(VtJSONParser* node, int depth)
{
    // Depth starts at 0 for the root, so nodes at depths 0 to 8 are read and a call at depth 9
    // returns at once.
    if (!node || depth > 8)
        return;
    for (const char* name : {"result", "data", "list", "id", "name", "count"}) {
        node->GetInt(name);
        node->GetInt64(name);
        std::free(node->GetString(name));
        std::unique_ptr<VtJSONParser> object(node->GetObject(name));
        Walk(object.get(), depth + 1);
        std::unique_ptr<VtJSONParser> array(node->GetArray(name));
        // A null array ends the loop before its size is asked. With four items at most, a node
        // makes up to 6 * (1 + 4) = 30 nested calls.
        for (int i = 0; array && i < array->GetArraySize() && i < 4; ++i) {
            std::unique_ptr<VtJSONParser> item(array->GetArrayItem(i));
            Walk(item.get(), depth + 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    // The input has no terminator of its own; the copy supplies the one c_str() needs.
    const std::string text(reinterpret_cast<const char*>(data), size);
    VtJSONParser parser;
    parser.Parse(text.c_str());
    Walk(&parser, 0);
    std::free(parser.ToStyledString());
    return 0;
}
