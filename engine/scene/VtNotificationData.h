#pragma once
// The payload of a notification: a text and key/value pairs (the list has its own lock).

#include "engine/platform/system/VtLinkedListTemplateP.h"

struct TAG_VtNotificationData_Pair {
    char* key;
    char* value;
};

class VtNotificationData {
  public:
    explicit VtNotificationData(const char* text);
    ~VtNotificationData();
    VtNotificationData(const VtNotificationData&) = delete;
    VtNotificationData& operator=(const VtNotificationData&) = delete;

    // Null when created without a text.
    const char* Text_Get() const { return m_pText; }
    // Keeps copies of both texts.
    void Pair_Add(const char* key, const char* value);
    // The value of the first pair with the key, or null.
    const char* Value_Get(const char* key);

  private:
    char* m_pText;
    VtLinkedListTemplateP<TAG_VtNotificationData_Pair> m_pairs{0, true};
};
