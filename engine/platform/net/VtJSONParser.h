#pragma once
// Typed reads from a JSON text over jsoncpp, with a C-string interface. Getters never
// throw: a missing member or a value of another type gives -1 or null and a log line.
// Returned texts are malloc'ed copies (free them); returned parsers hold their own copy
// of the member (delete them).

#include <cstdint>

namespace Json {
class Value;
}

class VtJSONParser {
  public:
    VtJSONParser();
    virtual ~VtJSONParser();
    VtJSONParser(const VtJSONParser&) = delete;
    VtJSONParser& operator=(const VtJSONParser&) = delete;

    // Keeps whatever the reader filled in, even after a syntax error.
    void Parse(const char* text);

    // An integer member within 32 bits, else -1.
    int GetInt(const char* name);
    // A numeric member as a 64-bit integer, else -1.
    int64_t GetInt64(const char* name);
    char* GetString(const char* name);
    VtJSONParser* GetObject(const char* name);
    VtJSONParser* GetArray(const char* name);
    int GetArraySize();
    // The element at `index` when it is an object; never grows the array.
    VtJSONParser* GetArrayItem(int index);
    // "null\n" when nothing is held.
    char* ToStyledString();

  private:
    explicit VtJSONParser(const Json::Value& copy);
    // The member when a held object has it, else null.
    const Json::Value* FindMember(const char* name) const;

    Json::Value* m_pRoot = nullptr;
};
