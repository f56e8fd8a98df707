#pragma once
// Names of GL error codes, for log lines.

namespace port {

// "GL_INVALID_ENUM" and the like; "GL_NO_ERROR" for 0, "unknown GL error" otherwise.
const char* GlErrorName(unsigned error);
// Drains the GL error queue; returns the first error found, or 0. Context must be current.
unsigned GlTakeError();

} // namespace port
