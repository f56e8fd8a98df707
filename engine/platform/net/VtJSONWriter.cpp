/*
 * Collects values in one JSON root whose kind is settled by the first value added: a member setter
 * makes it an object, Append makes it an array. Children and elements are copied in, so changing
 * the source writer later does not alter this one.
 */
#include "engine/platform/net/VtJSONWriter.h"

#include "engine/platform/system/VtDebug.h"

#include <json/json.h>

#include <cstring>

VtJSONWriter::VtJSONWriter() : m_pRoot(new Json::Value()) {}

VtJSONWriter::~VtJSONWriter()
{
    delete m_pRoot;
}

void VtJSONWriter::SetInt(const char* name, int value)
{
    SetMember(name, Json::Value(value));
}

void VtJSONWriter::SetString(const char* name, const char* text)
{
    // A null text is stored as an empty string, not as JSON null.
    SetMember(name, Json::Value(text ? text : ""));
}

void VtJSONWriter::SetChild(const char* name, const VtJSONWriter& child)
{
    SetMember(name, *child.m_pRoot);
}

void VtJSONWriter::Append(const VtJSONWriter& element)
{
    if (!m_pRoot->isNull() && !m_pRoot->isArray()) {
        VtDebug_Log("VtJSONWriter : cannot append to an object.");
        return;
    }
    m_pRoot->append(*element.m_pRoot);
}

char* VtJSONWriter::ToString() const
{
    return StyledCopy(m_pRoot);
}

// A name that is already present gets the new value in place of the old one. A null name is
// refused like a root of the wrong kind.
void VtJSONWriter::SetMember(const char* name, const Json::Value& value)
{
    if (!name || (!m_pRoot->isNull() && !m_pRoot->isObject())) {
        VtDebug_Log("VtJSONWriter : cannot set a member here.");
        return;
    }
    (*m_pRoot)[name] = value;
}

char* VtJSONWriter::StyledCopy(const Json::Value* value)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Json::StyledWriter writer;
    std::string text = value ? writer.write(*value) : std::string("null\n");
#pragma GCC diagnostic pop
    return strdup(text.c_str());
}
