#pragma once
// The application host: it stands in for the phone's main loop. A driver owns the GL
// surface the engine draws into, launches the client, then on the main thread turns
// display refreshes into DisplayLink ticks, input into touches and window changes into
// application events, and hands the main-thread queue to the client, until the run ends.

#include <memory>

namespace port {

class AppClient;
struct AppOptions;

class AppDriver {
  public:
    virtual ~AppDriver() = default;

    // Runs the application to its end; returns the process exit status.
    virtual int Run(AppClient& client) = 0;

    // The window driver when a display exists and offscreen was not asked for,
    // otherwise the offscreen driver.
    static std::unique_ptr<AppDriver> Create(const AppOptions& options);

    // Asks the running driver to end the run after its current turn, as a platform alert
    // that closes the game does; safe from any thread.
    static void RequestQuit();
    static bool QuitRequested();
    // Withdraws a quit request; the next run goes on until its own end.
    static void CancelQuitRequest();

  protected:
    // The main loop's turn before a refresh: the client's main-thread tasks, then, unless
    // a quit was asked for, the end of the UI turn and the display-link ticks. False when
    // the run is to end.
    static bool Turn(AppClient& client);
};

} // namespace port
