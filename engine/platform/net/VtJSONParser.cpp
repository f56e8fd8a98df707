/*
 * Reads typed members out of one JSON value held on the heap. Parse replaces that value; the
 * member getters look a name up through FindMember, check the type and then convert or copy. Child
 * parsers wrap a deep copy, so they stay usable after the parent is parsed again or deleted. With
 * nothing held, the number and child getters answer without a log line, while GetString logs.
 */
#include "engine/platform/net/VtJSONParser.h"

#include "engine/platform/net/VtJSONWriter.h"
#include "engine/platform/system/VtDebug.h"
#include "port/core/JsonNumber.h"
#include "port/core/JsonText.h"

#include <json/json.h>

#include <cstring>

namespace {

void LogWrongType()
{
    VtDebug_Log("VtJSONParser :  incorrect value data type.");
}

} // namespace

VtJSONParser::VtJSONParser() = default;

VtJSONParser::VtJSONParser(const Json::Value& copy) : m_pRoot(new Json::Value(copy)) {}

VtJSONParser::~VtJSONParser()
{
    delete m_pRoot;
}

void VtJSONParser::Parse(const char* text)
{
    // A null text returns before the old value is deleted, so the previous content stays readable.
    if (!text) {
        VtDebug_Log("VtJSONParser :  Error! Input data is NULL.");
        return;
    }
    delete m_pRoot;
    m_pRoot = new Json::Value();
    port::JsonText::ParseAsFarAsItReads(text, m_pRoot);
}

const Json::Value* VtJSONParser::FindMember(const char* name) const
{
    // jsoncpp's find accepts only an object or a null value, so any other root is turned away
    // first. The result points into m_pRoot and is valid only until the next Parse.
    if (!m_pRoot || !name || !m_pRoot->isObject())
        return nullptr;
    return m_pRoot->find(name, name + std::strlen(name));
}

int VtJSONParser::GetInt(const char* name)
{
    if (!m_pRoot)
        return -1;
    const Json::Value* member = FindMember(name);
    // Only a number stored as an integer passes: 5 is read, while 5.0 is a real and gives -1. A
    // stored -1 looks the same as a failure.
    if (!member || member->type() != Json::intValue) {
        LogWrongType();
        return -1;
    }
    return port::JsonNumber::Int32(*member, name).value_or(-1);
}

int64_t VtJSONParser::GetInt64(const char* name)
{
    if (!m_pRoot)
        return -1;
    const Json::Value* member = FindMember(name);
    if (!member || !member->isNumeric()) {
        LogWrongType();
        return -1;
    }
    return port::JsonNumber::Integer(*member, name).value_or(-1);
}

char* VtJSONParser::GetString(const char* name)
{
    const Json::Value* member = FindMember(name);
    if (!member || !member->isString()) {
        LogWrongType();
        return nullptr;
    }
    return strdup(member->asCString());
}

VtJSONParser* VtJSONParser::GetObject(const char* name)
{
    if (!m_pRoot)
        return nullptr;
    const Json::Value* member = FindMember(name);
    if (!member || !member->isObject()) {
        VtDebug_Log("VtJSONParser : incorrect value data type.");
        return nullptr;
    }
    return new VtJSONParser(*member);
}

VtJSONParser* VtJSONParser::GetArray(const char* name)
{
    if (!m_pRoot)
        return nullptr;
    const Json::Value* member = FindMember(name);
    if (!member || !member->isArray()) {
        LogWrongType();
        return nullptr;
    }
    return new VtJSONParser(*member);
}

int VtJSONParser::GetArraySize()
{
    return m_pRoot ? static_cast<int>(m_pRoot->size()) : 0;
}

VtJSONParser* VtJSONParser::GetArrayItem(int index)
{
    if (!m_pRoot)
        return nullptr;
    // The const reference selects the operator[] that does not insert missing elements. The sign
    // test below comes before the cast, which would turn -1 into a huge index.
    const Json::Value& root = *m_pRoot;
    bool inRange = root.isArray() && index >= 0 && static_cast<Json::ArrayIndex>(index) < root.size();
    if (!inRange || !root[static_cast<Json::ArrayIndex>(index)].isObject()) {
        LogWrongType();
        return nullptr;
    }
    return new VtJSONParser(root[static_cast<Json::ArrayIndex>(index)]);
}

char* VtJSONParser::ToStyledString()
{
    return VtJSONWriter::StyledCopy(m_pRoot);
}
