#pragma once
// One message between the game and its page renderer. On the wire a message is a frame: its
// body's length (4 bytes, little-endian), then the body: the kind (1 byte) and the kind's
// fields in order, numbers as 8-byte IEEE doubles or 4-byte unsigned ints, texts and byte
// strings as a 4-byte length and the bytes. Each request of the game gets one reply; the
// renderer may ask for pictures (Wanted) and write log lines (Log) before it replies, within
// a call's worth (the caps below).

#include <cstdint>
#include <string>

namespace port {
namespace ui {

struct WebRendererMessage {
    enum class Kind : uint8_t {
        // Game to renderer.
        Page = 1,    // text: address; bytes: the page
        Layout = 2,  // numbers: viewport width, height (points)
        Paint = 3,   // numbers: viewport width, height, offset x, y (points), scale
        Click = 4,   // numbers: point x, y, offset x, y
        Picture = 5, // text: address; bytes: the picture as fetched, empty when it failed
        // Renderer to game.
        Wanted = 16,       // text: a picture's absolute address
        LaidOut = 17,      // numbers: document width, height (points)
        Painted = 18,      // count: width, height (pixels); the RGBA rows are in the shared picture
        Clicked = 19,      // text: the link's absolute address or ""
        PictureTaken = 20, // count: 1 when the page changed
        Log = 21,          // text: a line for the game's log
    };
    static constexpr int kMaxNumbers = 5;
    // A frame's body is never longer: a 4 MiB page or picture with its address fits.
    static constexpr uint32_t kMaxBodyBytes = 8 * 1024 * 1024;
    // The renderer's messages are never longer: their texts are addresses and log lines.
    static constexpr uint32_t kMaxReplyBodyBytes = 16 * 1024;
    // The text of a Wanted or Clicked message, and of a Log message, is never longer; the
    // renderer asks for no picture and names no link of a longer address, and cuts its lines.
    static constexpr uint32_t kMaxAddressBytes = 8 * 1024;
    static constexpr uint32_t kMaxLogLineBytes = 1024;
    // A call's worth: the renderer writes no more log lines in a call, and asks for no more
    // pictures for its page.
    static constexpr int kMaxLogLinesACall = 16;
    static constexpr int kMaxPicturesAPage = 256;
    // A document is never reported larger than this many points either way: the renderer
    // cuts a larger page to it.
    static constexpr double kMaxDocumentPoints = 1.0e9;

    Kind kind = Kind::Page;
    std::string text;
    std::string bytes;
    double numbers[kMaxNumbers] = {};
    uint32_t counts[2] = {};

    // How many numbers, counts, texts and byte strings the kind carries.
    static int NumberCount(Kind kind);
    static int CountCount(Kind kind);
    static bool HasText(Kind kind);
    static bool HasBytes(Kind kind);
    // The longest text the kind carries.
    static uint32_t MaxTextBytes(Kind kind);
    static bool IsKnown(uint8_t kind);
};

} // namespace ui
} // namespace port
