/*
 * Converts between property-list bytes and JSON values by recursion over the libplist tree.
 * Reading passes the bytes through the key and nesting checks before libplist sees them, then
 * copies the tree into JSON and frees it; one node that cannot be converted refuses the whole
 * list. Writing builds a tree from the JSON, prints it as XML and replaces the file with the
 * result.
 */
#include "port/plist/PropertyList.h"

#include "port/core/JsonNumber.h"
#include "port/core/JsonText.h"
#include "port/core/PlatformLog.h"
#include "port/fs/AtomicFile.h"
#include "port/plist/BinaryPropertyListKeys.h"
#include "port/plist/PropertyListNesting.h"

#include <openssl/evp.h>

#include <cinttypes>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <limits>
#include <memory>
#include <plist/plist.h>

namespace port {
namespace {

using PlistPtr = std::unique_ptr<void, decltype(&plist_free)>;

// Property-list dates count from 2001-01-01 00:00:00 UTC.
constexpr int64_t kPlistEpochOffset = 978307200;

// EVP_EncodeBlock writes four characters for each three bytes begun, and then a NUL, which the
// extra byte holds. Five bytes need 4 * ((5 + 2) / 3) + 1 = 9; the call returns 8 and the resize
// drops the NUL.
std::string Base64(const char* bytes, uint64_t length)
{
    std::string text(4 * ((length + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&text[0]),
                                  reinterpret_cast<const unsigned char*>(bytes), static_cast<int>(length));
    text.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return text;
}

std::string IsoDate(plist_t node)
{
    int32_t seconds = 0;
    int32_t microseconds = 0;
    plist_get_date_val(node, &seconds, &microseconds);
    // The sum is taken in 64 bits, so no 32-bit value overflows it. A stored 0 becomes 978307200,
    // printed as "2001-01-01T00:00:00Z"; the microseconds are dropped.
    time_t unix = static_cast<time_t>(kPlistEpochOffset + seconds);
    std::tm parts{};
    gmtime_r(&unix, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

bool ToJson(plist_t node, int depth, Json::Value* out);

// On failure `*out` may hold some of the entries already, so the caller must discard it.
bool DictToJson(plist_t node, int depth, Json::Value* out)
{
    *out = Json::Value(Json::objectValue);
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    bool ok = true;
    while (ok) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iter, &key, &value);
        // A null value marks the end of the dictionary.
        if (!value) {
            free(key);
            break;
        }
        ok = key && ToJson(value, depth + 1, &(*out)[key]);
        // The key is a copy owned by this loop and is freed on success and failure alike; the
        // value still belongs to the tree.
        free(key);
    }
    free(iter);
    return ok;
}

bool ArrayToJson(plist_t node, int depth, Json::Value* out)
{
    *out = Json::Value(Json::arrayValue);
    const uint32_t count = plist_array_get_size(node);
    for (uint32_t i = 0; i < count; ++i) {
        Json::Value item;
        // The item is borrowed from the tree and must not be freed here.
        if (!ToJson(plist_array_get_item(node, i), depth + 1, &item))
            return false;
        out->append(std::move(item));
    }
    return true;
}

bool ToJson(plist_t node, int depth, Json::Value* out)
{
    // The root has depth 0, so a leaf inside kMaxDepth containers has depth kMaxDepth and is still
    // accepted, in step with the nesting check made before parsing.
    if (!node || depth > JsonText::kMaxDepth)
        return false;
    switch (plist_get_node_type(node)) {
    case PLIST_DICT:
        return DictToJson(node, depth, out);
    case PLIST_ARRAY:
        return ArrayToJson(node, depth, out);
    case PLIST_STRING: {
        uint64_t length = 0;
        // The pointer leads into the node; the text is copied with its length, so it outlives the
        // tree.
        const char* text = plist_get_string_ptr(node, &length);
        *out = text ? std::string(text, length) : std::string();
        return true;
    }
    case PLIST_UINT:
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // Negative integers are kept in two's complement.
        *out = static_cast<Json::Int64>(value);
        return true;
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        *out = value;
        return true;
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        *out = value != 0;
        return true;
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        *out = Base64(bytes, bytes ? length : 0);
        // A null pointer is encoded with length 0, which gives an empty text.
        return true;
    }
    case PLIST_DATE:
        *out = IsoDate(node);
        return true;
    default:
        return false;
    }
}

// Null for a JSON null, which has no property-list form.
plist_t FromJson(const Json::Value& value)
{
    switch (value.type()) {
    case Json::objectValue: {
        plist_t dict = plist_new_dict();
        // The dictionary takes ownership of each item, so freeing the root frees everything below
        // it. The same holds for arrays.
        for (const std::string& key : value.getMemberNames())
            if (plist_t item = FromJson(value[key]))
                plist_dict_set_item(dict, key.c_str(), item);
        return dict;
    }
    case Json::arrayValue: {
        plist_t array = plist_new_array();
        for (const Json::Value& member : value)
            if (plist_t item = FromJson(member))
                plist_array_append_item(array, item);
        return array;
    }
    case Json::stringValue:
        return plist_new_string(value.asCString());
    case Json::booleanValue:
        return plist_new_bool(value.asBool() ? 1 : 0);
    case Json::intValue:
        return plist_new_uint(static_cast<uint64_t>(value.asInt64()));
    case Json::uintValue:
        return plist_new_uint(value.asUInt64());
    case Json::realValue:
        return plist_new_real(value.asDouble());
    default:
        return nullptr;
    }
}

// `what` names the list in the log line of a refusal.
std::optional<Json::Value> Read(const std::string& bytes, const std::string& what)
{
    // The size limit makes the cast to 32 bits below exact. The key check has to come before
    // parsing, as a key with a NUL would stop the program inside libplist.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max() || !BinaryPropertyListKeys::AreSafe(bytes))
        return std::nullopt;
    if (!PropertyListNesting::Passes(bytes)) {
        PlatformLog::Write(("PropertyList : " + what + " nests deeper than " + std::to_string(JsonText::kMaxDepth) +
                            " levels or repeats its objects past its size; not read")
                               .c_str());
        return std::nullopt;
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    // Frees the tree on every way out; the JSON value shares no memory with it.
    PlistPtr owner(root, plist_free);
    Json::Value value;
    if (!root || !ToJson(root, 0, &value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Json::Value> PropertyList::Parse(const std::string& bytes)
{
    return Read(bytes, "a list");
}

std::optional<Json::Value> PropertyList::ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes;
    char chunk[4096];
    // The last, short read sets the fail state but still delivers bytes, hence the test of gcount.
    // A file of 5000 bytes comes as 4096 and then 904; the next read gives 0 and ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
        // Tested after each chunk, so an oversized file is given up at most one chunk past the
        // limit.
        if (bytes.size() > kMaxFileSize)
            return std::nullopt;
    }
    // Only the file name goes to the log. Without a slash, rfind gives npos, and npos + 1 wraps to
    // 0, which keeps the whole path.
    return Read(bytes, "[" + path.substr(path.rfind('/') + 1) + "]");
}

std::string PropertyList::ToXml(const Json::Value& value)
{
    PlistPtr root(FromJson(value), plist_free);
    // A null at the top has no property-list form and is written as an empty dictionary.
    if (!root)
        root.reset(plist_new_dict());
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    std::string text = xml ? std::string(xml, length) : std::string();
    plist_to_xml_free(xml);
    return text;
}

bool PropertyList::WriteFile(const std::string& path, const Json::Value& value)
{
    const std::string xml = ToXml(value);
    // An empty text means the conversion failed; the existing file is then not touched.
    return !xml.empty() && AtomicFile::WriteWhole(path, xml.data(), xml.size());
}

bool PropertyList::IsTrue(const Json::Value& value)
{
    if (value.isBool())
        return value.asBool();
    if (const std::optional<double> number = JsonNumber::Real(value))
        return *number != 0;
    if (!value.isString())
        return false;
    const std::string text = value.asString();
    // In " -5" the blank and the sign are skipped and '5' decides: true. A text with nothing after
    // them falls back to '0' and is false.
    size_t start = text.find_first_not_of(" \t\n");
    if (start != std::string::npos && (text[start] == '+' || text[start] == '-'))
        ++start;
    const char c = start < text.size() ? text[start] : '0';
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

} // namespace port
