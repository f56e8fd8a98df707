#pragma once
// Builds a JSON object (or array) member by member and prints it as styled text
// (members sorted by name, three-space indent, a final line break).

namespace Json {
class Value;
}

class VtJSONWriter {
  public:
    VtJSONWriter();
    virtual ~VtJSONWriter();
    VtJSONWriter(const VtJSONWriter&) = delete;
    VtJSONWriter& operator=(const VtJSONWriter&) = delete;

    // Member setters turn a null root into an object; on an array root they log and do nothing.
    void SetInt(const char* name, int value);
    void SetString(const char* name, const char* text);
    void SetChild(const char* name, const VtJSONWriter& child);
    // Turns a null root into an array; on an object root logs and does nothing.
    void Append(const VtJSONWriter& element);
    // A malloc'ed copy of the styled text; free it.
    char* ToString() const;

    // A malloc'ed copy of any value's styled text ("null\n" for null).
    static char* StyledCopy(const Json::Value* value);

  private:
    void SetMember(const char* name, const Json::Value& value);

    Json::Value* m_pRoot;
};
