#pragma once
// The page renderer's side of its channel to the game: reads the game's requests from the
// channel, works them on one WebPageDocument and writes one reply to each (asking for the
// page's pictures and handing over its log lines on the way), painting into the shared
// picture. It ends when the game
// closes the channel or sends what it cannot read.
// Contract: the renderer's one thread; blocking reads and writes.

#include "port/ui/web/WebRendererMessageReader.h"
#include "port/ui/web/renderer/WebPageDocument.h"

#include <cstddef>
#include <cstdint>

namespace port {
namespace ui {

class WebRendererSession {
  public:
    WebRendererSession(int channel, uint8_t* picture, size_t pictureBytes);

    // Until the channel ends; the process's exit status.
    int Run();

  private:
    bool Answer(const WebRendererMessage& request);
    WebRendererMessage Painted(const WebRendererMessage& request);
    bool Write(const WebRendererMessage& message);

    int m_channel;
    uint8_t* m_picture;
    size_t m_pictureBytes;
    WebRendererMessageReader m_reader;
    WebPageDocument m_document;
    bool m_writeFailed = false;
};

} // namespace ui
} // namespace port
