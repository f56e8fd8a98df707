/*
 * Turns the list of unfinished transactions into JSON text and back, holding nothing in memory
 * between calls. Load checks in stages: the text must parse as an array, then the dates of its
 * objects must lie in the calendar. A failure at either stage ends in SetAside, which moves the
 * file away and calls Save with what could be read. Save writes the full list each time, so a
 * caller passes every transaction that is to remain.
 */
#include "port/clients/StoreTransactionFile.h"

#include "port/core/DeviceInfo.h"
#include "port/core/JsonNumber.h"
#include "port/core/JsonText.h"
#include "port/core/Paths.h"
#include "port/core/PlatformLog.h"
#include "port/fs/AtomicFile.h"
#include "port/fs/FileSystem.h"

#include <json/json.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace port {

namespace {

// A longer text is not parsed at all: Load treats it as damaged. Exactly 4194304 bytes still pass.
constexpr size_t kMaxFileSize = 4 * 1024 * 1024;

// These words are the stored form and StateOf reads them back, so the two must change together; a
// renamed word would turn that state in existing files into Purchasing.
const char* StateName(StoreClient::TransactionState state)
{
    switch (state) {
    case StoreClient::TransactionState::Purchased:
        return "purchased";
    case StoreClient::TransactionState::Failed:
        return "failed";
    case StoreClient::TransactionState::Restored:
        return "restored";
    case StoreClient::TransactionState::Purchasing:
        break;
    }
    return "purchasing";
}

// A missing or unknown word falls to Purchasing, so an odd state does not drop the transaction.
StoreClient::TransactionState StateOf(const std::string& name)
{
    if (name == "purchased")
        return StoreClient::TransactionState::Purchased;
    if (name == "failed")
        return StoreClient::TransactionState::Failed;
    if (name == "restored")
        return StoreClient::TransactionState::Restored;
    return StoreClient::TransactionState::Purchasing;
}

Json::Value ToJson(const StoreClient::Transaction& transaction)
{
    Json::Value value(Json::objectValue);
    value["state"] = StateName(transaction.state);
    value["identifier"] = transaction.identifier;
    value["date"] = transaction.date;
    value["receipt"] = transaction.receipt;
    value["productIdentifier"] = transaction.productIdentifier;
    value["error"] = transaction.error;
    return value;
}

// A member that is absent or of another type reads as empty text. The value must be an object or
// null, since jsoncpp's const lookup by name accepts no other type; callers check isObject first.
std::string TextMember(const Json::Value& value, const char* name)
{
    return value[name].isString() ? value[name].asString() : std::string();
}

StoreClient::Transaction FromJson(const Json::Value& value)
{
    StoreClient::Transaction transaction;
    transaction.state = StateOf(TextMember(value, "state"));
    transaction.identifier = TextMember(value, "identifier");
    // Without a usable number the date becomes 0, which is 1970 and so passes the calendar check.
    transaction.date = JsonNumber::Real(value["date"]).value_or(0);
    transaction.receipt = TextMember(value, "receipt");
    transaction.productIdentifier = TextMember(value, "productIdentifier");
    transaction.error = TextMember(value, "error");
    return transaction;
}

// The transactions of a file, without those dated outside the calendar (a date no clock
// gives, which no date text can show).
struct Readable {
    std::vector<StoreClient::Transaction> transactions;
    size_t undated = 0;
};

Readable FromObjects(const std::vector<Json::Value>& objects)
{
    Readable readable;
    for (const Json::Value& object : objects) {
        StoreClient::Transaction transaction = FromJson(object);
        // Only the date decides here, and a single undated entry is enough for Load to replace the
        // file.
        if (DeviceInfo::IsCalendarDate(transaction.date))
            readable.transactions.push_back(std::move(transaction));
        else
            ++readable.undated;
    }
    return readable;
}

std::optional<Json::Value> Parse(const std::string& text)
{
    Json::Value root;
    if (!JsonText::Parse(text, &root))
        return std::nullopt;
    return root;
}

// The objects at the top level of an array whose text is cut or spoiled: each complete
// "{...}" inside the outer brackets that parses on its own and names a transaction.
std::vector<Json::Value> ReadableObjects(const std::string& text)
{
    std::vector<Json::Value> objects;
    // Counts open brackets: the array itself is 1 and its direct objects are 2. Objects nested
    // deeper stay part of the one around them.
    int depth = 0;
    bool inText = false;
    bool escaped = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets inside a string do not count, and a backslash shields the next character, so an
        // escaped quote does not end the string.
        if (inText) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
            continue;
        }
        if (c == '"') {
            inText = true;
        } else if (c == '{' || c == '[') {
            if (++depth == 2 && c == '{')
                start = i;
        } else if (c == '}' || c == ']') {
            // Compares the depth before the decrement. In [{"identifier":"a"},{"id the first
            // object runs from index 1 to 18 and is parsed as 18 characters; the second never
            // closes and is left out.
            if (depth-- == 2 && c == '}') {
                std::optional<Json::Value> object = Parse(text.substr(start, i + 1 - start));
                if (object && object->isObject() && !TextMember(*object, "identifier").empty())
                    objects.push_back(*object);
            }
        }
    }
    return objects;
}

// Moves the file aside with one line saying `what` of it, and writes what still reads to a
// new file.
std::vector<StoreClient::Transaction> SetAside(const std::string& what,
                                               const std::vector<StoreClient::Transaction>& readable)
{
    // The move comes before Save, which would otherwise overwrite the damaged bytes. When the move
    // fails nothing is written, and the caller still gets what was read.
    const std::string aside = FileSystem::SetAside(StoreTransactionFile::Path(), ".damaged");
    if (aside.empty()) {
        const std::string line =
            "StoreClient : [store_transactions.json] " + what + " and cannot be moved aside; it is left as it is";
        PlatformLog::Write(line.c_str());
        return readable;
    }
    const std::string line = "StoreClient : [store_transactions.json] " + what + "; kept as " +
                             aside.substr(aside.rfind('/') + 1) + ", " + std::to_string(readable.size()) +
                             " transaction(s) still read";
    PlatformLog::Write(line.c_str());
    StoreTransactionFile::Save(readable);
    return readable;
}

std::vector<StoreClient::Transaction> SetAsideDamaged(const std::string& text)
{
    // Text over the size limit is not scanned either, so the new file then holds an empty array.
    return SetAside(
        "is damaged",
        FromObjects(text.size() > kMaxFileSize ? std::vector<Json::Value>() : ReadableObjects(text)).transactions);
}

} // namespace

std::string StoreTransactionFile::Path()
{
    return Paths::Home() + "/" + kFileName;
}

std::vector<StoreClient::Transaction> StoreTransactionFile::Load()
{
    std::ifstream file(Path(), std::ios::binary);
    // A file that cannot be opened, such as one not yet created, gives an empty list with no log
    // line and no move.
    if (!file)
        return {};
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const std::string text = bytes.str();
    const std::optional<Json::Value> root = text.size() > kMaxFileSize ? std::nullopt : Parse(text);
    if (!root || !root->isArray())
        return SetAsideDamaged(text);
    std::vector<Json::Value> objects;
    // Entries that are not objects are passed over and do not by themselves make the file damaged.
    for (const Json::Value& entry : *root)
        if (entry.isObject())
            objects.push_back(entry);
    const Readable readable = FromObjects(objects);
    if (readable.undated == 0)
        return readable.transactions;
    return SetAside("holds " + std::to_string(readable.undated) + " transaction(s) dated outside the calendar",
                    readable.transactions);
}

bool StoreTransactionFile::Save(const std::vector<StoreClient::Transaction>& transactions)
{
    std::string text = "[";
    // The separator goes before each item, so no comma follows the last one; an empty list still
    // gives a valid array.
    for (size_t i = 0; i < transactions.size(); ++i)
        text += (i == 0 ? "\n" : ",\n") + JsonText::Compact(ToJson(transactions[i]));
    text += "\n]\n";
    FileSystem::CreateFolders(Paths::Home());
    if (AtomicFile::WriteWhole(Path(), text.data(), text.size()))
        return true;
    PlatformLog::Write("StoreClient : the file of unfinished transactions cannot be written");
    return false;
}

} // namespace port
