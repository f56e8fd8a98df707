#pragma once
// The platform half of VtAdtrace: copies each report's texts and hands the report to the
// ad-attribution client on the main thread, without waiting. Callable from any thread.

class VtAdtraceIOS {
  public:
    void ReportOpen();
    void ReportAction(const char* key, const char* value);
    void ReportInAppPurchase(const char* currency, const char* amount);
};
