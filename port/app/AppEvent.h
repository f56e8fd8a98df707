#pragma once
// The application's lifecycle events, as the drivers report them on the main thread.

namespace port {

enum class AppEvent {
    WillResignActive,
    DidEnterBackground,
    WillEnterForeground,
    DidBecomeActive,
    WillTerminate,
};

} // namespace port
