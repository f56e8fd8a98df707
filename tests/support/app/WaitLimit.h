#pragma once
// How long a test waits for something that should happen (a reply, a file, a thread's
// answer): only a hang reaches it, even on a machine too busy to give a test a whole core.
// Shorter than the hang guard's limit, so the waiting check fails with its own message; the
// sanitizer builds multiply both by the same factor.

namespace testsupport {

constexpr double kWaitLimitSeconds = 45.0 * GLIMMERFOLK_HANG_FACTOR;

} // namespace testsupport
