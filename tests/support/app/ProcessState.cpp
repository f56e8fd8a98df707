#include "tests/support/app/ProcessState.h"

#include "port/clients/CallRecorder.h"
#include "port/clients/StoreClient.h"
#include "port/core/Settings.h"
#include "port/fs/AtomicFile.h"
#include "port/net/Reachability.h"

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
    port::AtomicFile::SetCommitObserver({});
    port::StoreClient::Restart();
    port::StoreClient::Recorder().Clear();
    port::ReachabilityFlags reachable;
    reachable.readable = true;
    reachable.reachable = true;
    port::Reachability::SetOverride(reachable);
}

void ProcessState::ResetEngine() {}

void ProcessState::ResetGame() {}

void ProcessState::ResetSdk() {}

} // namespace testsupport
