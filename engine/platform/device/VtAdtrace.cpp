/*
 * Passes open, action and purchase reports to a platform object that the first accepted report
 * creates and this instance owns. A report with a null text is dropped before that object is made.
 */
#include "engine/platform/device/VtAdtrace.h"

#include "engine/ios/VtAdtraceIOS.h"
#include "engine/platform/system/VtDebug.h"

namespace {

VtAdtrace* g_instance = nullptr;

} // namespace

VtAdtrace* VtAdtrace::GetInstance()
{
    if (!g_instance)
        g_instance = new VtAdtrace();
    return g_instance;
}

void VtAdtrace::DeleteInstance()
{
    delete g_instance;
    // Lets the next GetInstance build a fresh object; pointers obtained earlier are dangling from
    // here on.
    g_instance = nullptr;
}

VtAdtrace::~VtAdtrace()
{
    delete m_pPlatform;
}

VtAdtraceIOS* VtAdtrace::Platform()
{
    // Threads that report at the same time get one shared object, the later ones waiting until it
    // is built.
    std::call_once(m_platformOnce, [this] { m_pPlatform = new VtAdtraceIOS(); });
    return m_pPlatform;
}

void VtAdtrace::ReportOpen()
{
    Platform()->ReportOpen();
}

void VtAdtrace::ReportAction(const char* key, const char* value)
{
    if (!key || !value) {
        VtDebug_Log("VtAdtrace : ReportAction() without key or value");
        return;
    }
    Platform()->ReportAction(key, value);
}

void VtAdtrace::ReportInAppPurchase(const char* currency, const char* amount)
{
    if (!currency || !amount) {
        VtDebug_Log("VtAdtrace : ReportInAppPurchase() without currency or amount");
        return;
    }
    Platform()->ReportInAppPurchase(currency, amount);
}
