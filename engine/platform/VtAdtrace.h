#pragma once
// The engine's entry point for ad-attribution reports. Reports may be made from any
// thread; the client receives them on the main thread, after the caller returned.

class VtAdtrace {
public:
    // Created on the first call; never freed.
    static VtAdtrace* GetInstance();

    // The application became active.
    void ReportOpen();

private:
    VtAdtrace() = default;
};
