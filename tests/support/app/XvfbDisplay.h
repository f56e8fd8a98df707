#pragma once
// A private X display for window tests: an Xvfb server on the first free display number,
// its screen kept in a file (Xvfb's -fbdir), so a test reads back what the window shows.
// The server ends with the object.

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class XvfbDisplay {
  public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // Whether an Xvfb program is on the PATH.
    static bool IsInstalled();
    // Starts a screen of that size (24-bit) and waits, at most kWaitLimitSeconds, until it
    // takes connections. False with the reason in `error`.
    bool Start(int width, int height, std::string* error);
    // ":N".
    const std::string& Name() const { return m_name; }
    // The screen as RGBA rows, top row first; false when its file cannot be read.
    bool ReadScreen(std::vector<uint8_t>* rgba, int* width, int* height) const;

  private:
    bool WaitUntilServing(int number);

    std::string m_name;
    std::string m_folder;
    pid_t m_pid = -1;
};

} // namespace testsupport
