#pragma once
// The publisher's services for a test that runs the game: the publisher-service fake with
// the whole remote configuration, and the bundle's configuration list pointing at it, so
// the game's own start of the SDK (the social manager's first use) succeeds and the
// publisher platform reports ready, as on a phone; the SDK reaches no other address.
// Construct it after the test's roots and before the social manager is first used.

#include "tests/support/sdk/SdkEnvironment.h"

namespace testsupport {

class PublisherServiceScope {
  public:
    PublisherServiceScope();

    // The next start of the SDK finds the configuration service unavailable (HTTP 503),
    // as when no publisher service answers; later starts are answered again.
    void RefuseNextStart();

    FakePublisher& Publisher() { return m_sdk.Publisher(); }

  private:
    SdkEnvironment m_sdk;
};

} // namespace testsupport
