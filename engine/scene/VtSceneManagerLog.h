#pragma once
// Per-event-type switches for the scene manager's log lines, with optional rate limiting,
// under one master switch.

#include "engine/platform/system/VtLinkedListTemplateP.h"

#include <cstdint>

struct TAG_VtSceneManager_LogInformation {
    int32_t enabled;
    int32_t rateLimited;
    // Seconds between two lines of a rate-limited type.
    double interval;
    // VtTimer::GetCurrentTime of the last line.
    double lastTime;
};

class VtSceneManagerLog : public VtLinkedListTemplateP<TAG_VtSceneManager_LogInformation> {
  public:
    // One record per event type, all enabled; update, draw and input at most once a second.
    VtSceneManagerLog();

    void SetMasterSwitch(bool on) { m_masterSwitch = on ? 1 : 0; }
    bool GetMasterSwitch() const { return m_masterSwitch != 0; }

    bool IsLogEnabled(int eventType);
    void SetLogged(int eventType);

  private:
    TAG_VtSceneManager_LogInformation* Record(int eventType);

    uint8_t m_masterSwitch = 1;
};
