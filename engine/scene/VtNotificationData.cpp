/*
 * Owns copies of a notification's text and pairs, which the destructor frees, so callers may
 * release their own strings after passing them in. The pair list is locked around each walk or
 * insertion.
 */
#include "engine/scene/VtNotificationData.h"

#include "engine/platform/system/VtDebug.h"

#include <cstdlib>
#include <cstring>

namespace {

char* CopyText(const char* text)
{
    if (!text)
        return nullptr;
    size_t length = std::strlen(text);
    char* copy = static_cast<char*>(VtMemory_Alloc(length + 1));
    std::memcpy(copy, text, length);
    return copy;
}

} // namespace

VtNotificationData::VtNotificationData(const char* text) : m_pText(CopyText(text)) {}

VtNotificationData::~VtNotificationData()
{
    std::free(m_pText);
    m_pairs.Lock();
    for (; !m_pairs.IsEnd(); m_pairs.Next()) {
        std::free(m_pairs.Current()->key);
        std::free(m_pairs.Current()->value);
    }
    m_pairs.Unlock();
}

void VtNotificationData::Pair_Add(const char* key, const char* value)
{
    // Refusing nulls here means Value_Get can compare the stored keys without checking them.
    if (!key || !value) {
        VtDebug_Log("VtNotificationData : a pair needs a key and a value");
        return;
    }
    auto* pair = static_cast<TAG_VtNotificationData_Pair*>(VtMemory_Alloc(sizeof(TAG_VtNotificationData_Pair)));
    pair->key = CopyText(key);
    pair->value = CopyText(value);
    m_pairs.Lock();
    // Inserting at the count appends, so with a=1 and then a=2 added, Value_Get finds 1 for a.
    m_pairs.Insert(m_pairs.GetCount(), pair);
    m_pairs.Unlock();
}

const char* VtNotificationData::Value_Get(const char* key)
{
    if (!key)
        return nullptr;
    const char* value = nullptr;
    m_pairs.Lock();
    for (; !m_pairs.IsEnd() && !value; m_pairs.Next())
        if (std::strcmp(m_pairs.Current()->key, key) == 0)
            value = m_pairs.Current()->value;
    m_pairs.Unlock();
    // Points into the stored pair, so it is valid only as long as this object lives.
    return value;
}
