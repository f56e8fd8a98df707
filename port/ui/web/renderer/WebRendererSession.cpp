/*
 * Serves page requests from a descriptor: Run gathers bytes, takes whole messages from the reader,
 * and for each one renews the CPU limit, works it on the page document and writes a reply. While a
 * call is worked, the document may ask for pictures through AskFor, and log lines arrive through
 * the sink; both go down the same channel ahead of the reply. A failed write is remembered in
 * m_writeFailed, which stops later writes and makes Run end with status 1.
 */
#include "port/ui/web/renderer/WebRendererSession.h"

#include "port/core/PlatformLog.h"
#include "port/net/UrlText.h"
#include "port/ui/web/WebRendererMessageWriter.h"

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace port {
namespace ui {

using Kind = WebRendererMessage::Kind;

WebRendererSession::WebRendererSession(int channel, uint8_t* picture, size_t pictureBytes, int64_t cpuSecondsACall)
    : m_channel(channel), m_picture(picture), m_pictureBytes(pictureBytes), m_cpuSecondsACall(cpuSecondsACall),
      m_document([this](const std::string& url) { AskFor(url); })
{
    // From here on log lines travel down the channel as messages, so Write must not log: its line
    // would come back to it through this sink.
    PlatformLog::SetSink([this](const std::string& line) { WriteLogLine(line); });
}

int WebRendererSession::Run()
{
    char piece[64 * 1024];
    for (;;) {
        WebRendererMessage request;
        WebRendererMessageReader::Status status;
        // One read can bring several requests or a part of one, so the whole ones are drained
        // before the next blocking read.
        while ((status = m_reader.Next(&request)) == WebRendererMessageReader::Status::Message) {
            if (!StartCall() || !Answer(request))
                return 1;
        }
        if (status == WebRendererMessageReader::Status::Broken)
            return 1;
        const ssize_t got = read(m_channel, piece, sizeof piece);
        if (got == 0)
            return 0;
        // A read interrupted by a signal passes this test, appends nothing and is tried again.
        if (got < 0 && errno != EINTR)
            return 1;
        if (got > 0)
            m_reader.Append(piece, static_cast<size_t>(got));
    }
}

bool WebRendererSession::StartCall()
{
    m_logLines = 0;
    // The kernel ends the renderer with SIGXCPU once the call has taken its CPU time and up to
    // a second more (it counts whole seconds): the game's own measure stops it first.
    rusage usage{};
    rlimit limit{};
    if (getrusage(RUSAGE_SELF, &usage) != 0 || getrlimit(RLIMIT_CPU, &limit) != 0)
        return false;
    const auto used = static_cast<rlim_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec);
    // The limit counts the CPU time of the process's whole life, so the allowance is added to what
    // is spent: 3 seconds used and 5 allowed give 9. Only the soft limit moves, which lets the
    // next call raise it again.
    limit.rlim_cur = std::min(limit.rlim_max, used + static_cast<rlim_t>(m_cpuSecondsACall) + 1);
    return setrlimit(RLIMIT_CPU, &limit) == 0;
}

bool WebRendererSession::Answer(const WebRendererMessage& request)
{
    const double* n = request.numbers;
    WebRendererMessage reply;
    switch (request.kind) {
    case Kind::Page:
        // Set before parsing, since AskFor can run inside SetPage and names the page in its log
        // lines.
        m_pageUrl = UrlText::WithoutQuery(request.text);
        m_document.SetPage(request.text, request.bytes);
        // No size is filled in here: layout waits for a Layout or Paint request.
        reply.kind = Kind::LaidOut;
        break;
    case Kind::Layout: {
        const Size size = m_document.Layout({n[0], n[1]});
        reply.kind = Kind::LaidOut;
        reply.numbers[0] = size.width;
        reply.numbers[1] = size.height;
        break;
    }
    case Kind::Paint:
        reply = Painted(request);
        break;
    case Kind::Click:
        reply.kind = Kind::Clicked;
        reply.text = m_document.Click({n[0], n[1]}, {n[2], n[3]});
        // An overlong address is dropped whole, so the reply reads as no link clicked; a shortened
        // one would lead elsewhere.
        if (reply.text.size() > WebRendererMessage::kMaxAddressBytes)
            reply.text.clear();
        break;
    case Kind::Picture:
        reply.kind = Kind::PictureTaken;
        reply.counts[0] = m_document.GivePicture(request.text, request.bytes) ? 1 : 0;
        break;
    default:
        return false;
    }
    return Write(reply);
}

WebRendererMessage WebRendererSession::Painted(const WebRendererMessage& request)
{
    const double* n = request.numbers;
    WebRendererMessage reply;
    reply.kind = Kind::Painted;
    WebPageDocument::Picture picture = m_document.Paint({n[0], n[1]}, {n[2], n[3]}, n[4]);
    // The reply then goes out with its counts unset, and nothing past the end of the shared
    // picture is written.
    if (picture.rgba.empty() || picture.rgba.size() > m_pictureBytes)
        return reply;
    // The pixels must be in place before the reply that announces them is written.
    std::memcpy(m_picture, picture.rgba.data(), picture.rgba.size());
    reply.counts[0] = static_cast<uint32_t>(picture.width);
    reply.counts[1] = static_cast<uint32_t>(picture.height);
    return reply;
}

void WebRendererSession::AskFor(const std::string& url)
{
    if (url.size() > WebRendererMessage::kMaxAddressBytes) {
        PlatformLog::Write(("WebRendererSession : [" + m_pageUrl + "] a picture's address passes " +
                            std::to_string(WebRendererMessage::kMaxAddressBytes) + " bytes; it is not fetched")
                               .c_str());
        return;
    }
    if (m_pictures == WebRendererMessage::kMaxPicturesAPage) {
        if (!m_pictureCapLogged)
            PlatformLog::Write(("WebRendererSession : [" + m_pageUrl + "] the page names more than " +
                                std::to_string(WebRendererMessage::kMaxPicturesAPage) +
                                " pictures; the rest are not fetched")
                                   .c_str());
        m_pictureCapLogged = true;
        return;
    }
    ++m_pictures;
    WebRendererMessage wanted;
    wanted.kind = Kind::Wanted;
    wanted.text = url;
    Write(wanted);
}

void WebRendererSession::WriteLogLine(const std::string& line)
{
    if (m_logLines >= WebRendererMessage::kMaxLogLinesACall)
        return;
    ++m_logLines;
    WebRendererMessage log;
    log.kind = Kind::Log;
    log.text = line.substr(0, WebRendererMessage::kMaxLogLineBytes);
    Write(log);
}

bool WebRendererSession::Write(const WebRendererMessage& message)
{
    const std::string frame = WebRendererMessageWriter::Frame(message);
    size_t sent = 0;
    // A write may take only part of a frame, so the rest goes on from where it stopped. After a
    // failure the reader could be left inside a frame, so nothing more is sent.
    while (!m_writeFailed && sent < frame.size()) {
        const ssize_t written = write(m_channel, frame.data() + sent, frame.size() - sent);
        if (written > 0)
            sent += static_cast<size_t>(written);
        else if (written < 0 && errno != EINTR)
            m_writeFailed = true;
    }
    return !m_writeFailed && !frame.empty();
}

} // namespace ui
} // namespace port
