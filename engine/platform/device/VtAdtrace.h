#pragma once
// The engine's entry point for ad-attribution reports. Reports may be made from any
// thread; the client receives them on the main thread, after the caller returned. The
// platform half is created by the first report. Null texts are refused with a log line.

#include "engine/platform/device/VtAdtraceBase.h"

#include <mutex>

class VtAdtraceIOS;

class VtAdtrace : public VtAdtraceBase {
  public:
    // Created on the first call after the start or a DeleteInstance.
    static VtAdtrace* GetInstance();
    // Frees the instance and its platform half.
    static void DeleteInstance();
    ~VtAdtrace() override;

    // The application became active.
    void ReportOpen();
    void ReportAction(const char* key, const char* value);
    void ReportInAppPurchase(const char* currency, const char* amount);

    // Null until the first report.
    VtAdtraceIOS* GetPlatform() const { return m_pPlatform; }

  private:
    VtAdtrace() = default;
    VtAdtraceIOS* Platform();

    std::once_flag m_platformOnce;
    VtAdtraceIOS* m_pPlatform = nullptr;
};
