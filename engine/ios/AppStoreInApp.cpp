/*
 * Forwards a store request to the dialog layer, turning null strings into empty ones.
 */
#include "engine/ios/AppStoreInApp.h"

#include "port/ui/DialogLayer.h"

void AppStoreInApp::presentAppStoreForID(const char* itemId, const char* fallbackUrl)
{
    port::DialogLayer::PresentStoreSheet(itemId ? itemId : "", fallbackUrl ? fallbackUrl : "");
}
