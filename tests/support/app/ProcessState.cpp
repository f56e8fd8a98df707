#include "tests/support/app/ProcessState.h"

#include "port/core/Settings.h"
#include "port/net/Reachability.h"
#include "sdk/account/CVSign.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/CVDataManager.h"
#include "sdk/core/CVManager.h"
#include "sdk/core/CVSharedIdentifier.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/notices/CVPopupLog.h"

namespace testsupport {

void ProcessState::Reset()
{
    // Upper layers first: their resets may still call into the layers below.
    ResetSdk();
    ResetGame();
    ResetEngine();
    ResetPort();
}

void ProcessState::ResetPort()
{
    port::Settings::Reset();
    port::ReachabilityFlags reachable;
    reachable.readable = true;
    reachable.reachable = true;
    port::Reachability::SetOverride(reachable);
}

void ProcessState::ResetEngine() {}

void ProcessState::ResetGame() {}

void ProcessState::ResetSdk()
{
    CVManager::sharedInstance().shutDown();
    CVConfiguration::sharedConfiguration()->clear();
    DIV2Controller::clearCommonCs([](bool) {});
    DIV2Controller::setCountryCode(std::nullopt);
    CVDataManager::init();
    CVSharedIdentifier::forgetUnstored();
    CVSign::setEveryCorvaneApp(false);
    CVPopupLog::forgetShownTimes();
}

} // namespace testsupport
