#pragma once
// How the fake server sends one reply or file.

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

struct FakeReplyOptions {
    enum class Key { Current, Other, None };

    int status = 200;
    // Game-script replies: enciphered with the script's key, another key, or plain.
    Key key = Key::Current;
    std::string otherKey;
    // Base64 broken by CR LF and spaces.
    bool brokenBase64 = false;
    // The document's line ends become CR LF before enciphering.
    bool crlf = false;
    // No Content-Length; the body goes out chunked.
    bool chunked = false;
    // Non-empty: a 302 to this location instead of the body.
    std::string redirectTo;
    // Waits before the headers, and after `pauseAfterBytes` body bytes.
    int headerDelayMs = 0;
    // Waits before the headers until the server lets held replies go.
    bool held = false;
    size_t pauseAfterBytes = 0;
    int bodyPauseMs = 0;
    // Non-zero: declares the whole length, sends this many bytes and drops the connection.
    size_t resetAfterBytes = 0;
    // Non-empty: later traffic uses this key; this reply still uses the current one.
    std::string switchKeyAfter;
    // Publisher replies: one Set-Cookie field per entry, and a Location field.
    std::vector<std::string> setCookies;
    std::string location;
};

} // namespace testsupport
