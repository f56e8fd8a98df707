#pragma once
// The page renderer's side of its channel to the game: reads the game's requests from the
// channel, works them on one WebPageDocument and writes one reply to each (asking for the
// page's pictures and handing over its log lines on the way, within a call's worth: the
// caps of WebRendererMessage), painting into the shared picture. Each call may take
// `cpuSecondsACall` of CPU time. It ends when the game closes the channel or sends what it
// cannot read.
// Contract: the renderer's one thread; blocking reads and writes.

#include "port/ui/web/WebRendererMessageReader.h"
#include "port/ui/web/renderer/WebPageDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace port {
namespace ui {

class WebRendererSession {
  public:
    WebRendererSession(int channel, uint8_t* picture, size_t pictureBytes, int64_t cpuSecondsACall);

    // Until the channel ends; the process's exit status.
    int Run();

  private:
    // Sets the CPU-time limit of the call about to be answered.
    bool StartCall();
    bool Answer(const WebRendererMessage& request);
    WebRendererMessage Painted(const WebRendererMessage& request);
    void AskFor(const std::string& url);
    void WriteLogLine(const std::string& line);
    bool Write(const WebRendererMessage& message);

    int m_channel;
    uint8_t* m_picture;
    size_t m_pictureBytes;
    int64_t m_cpuSecondsACall;
    WebRendererMessageReader m_reader;
    WebPageDocument m_document;
    std::string m_pageUrl;
    int m_pictures = 0;
    bool m_pictureCapLogged = false;
    int m_logLines = 0;
    bool m_writeFailed = false;
};

} // namespace ui
} // namespace port
