/*
 * Drives a page renderer in another process, one request at a time, without blocking the main
 * loop. Layout, Paint and Click record what is wanted and call Pump, which sends the next request
 * when no reply is awaited. Poll runs once a turn while a reply, unsent bytes or unread messages
 * remain, and gives each message to Handle, which clears m_awaited and pumps again. Layout and
 * Paint therefore return the last known size and picture at once, and the changed handler tells
 * the owner to ask again. A broken rule or limit ends in Fail, which is final.
 */
#include "port/ui/web/WebPagePainter.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/Clock.h"
#include "port/core/PlatformLog.h"
#include "port/core/Settings.h"
#include "port/net/UrlText.h"
#include "port/ui/views/Image.h"
#include "port/ui/web/WebPage.h"
#include "port/ui/web/WebPictureFetcher.h"
#include "port/ui/web/WebRendererMessageWriter.h"
#include "port/ui/web/WebRendererProcess.h"

#include <algorithm>

#include <cmath>
#include <cstring>
#include <utility>

namespace port {
namespace ui {
namespace {

using Kind = WebRendererMessage::Kind;

constexpr long long kDefaultCallSeconds = 30;
constexpr long long kDefaultCpuSeconds = 4;
constexpr long long kDefaultMaxMegabytes = 1024;
// What a turn of the game reads of the renderer's messages at most; the rest waits.
constexpr size_t kMaxBytesATurn = 64 * 1024;
constexpr int kMaxMessagesATurn = 64;

// Feeds both the limit the process starts with and the budget of each call, so the slowdown factor
// stretches the two alike.
long long CallCpuSeconds()
{
    return Settings::GetInt("web_renderer_cpu_seconds", kDefaultCpuSeconds) * WebRendererProcess::Slowdown();
}

WebRendererProcess::Limits RendererLimits()
{
    WebRendererProcess::Limits limits;
    limits.maxMegabytes = Settings::GetInt("web_renderer_max_megabytes", kDefaultMaxMegabytes);
    limits.cpuSeconds = CallCpuSeconds();
    return limits;
}

WebRendererCallBudget::Limits CallLimits()
{
    WebRendererCallBudget::Limits limits;
    limits.cpuSeconds = static_cast<double>(CallCpuSeconds());
    // Measured on the monotonic clock, so it also ends a call that waits without using CPU time.
    limits.backstopSeconds = static_cast<double>(Settings::GetInt("web_renderer_call_seconds", kDefaultCallSeconds) *
                                                 WebRendererProcess::Slowdown());
    return limits;
}

// A line the renderer sends for the log (the reader holds it to its length), without
// control characters.
void WriteLogLine(const std::string& text)
{
    std::string line = text;
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    PlatformLog::Write(line.c_str());
}

// Rounds up, so a partly covered pixel counts: 33.4 points at scale 1.5 are 50.1, giving 51. Pump
// rounds the same way when it checks the picture's size.
int Pixels(double points, double scale)
{
    return static_cast<int>(std::ceil(points * scale));
}

} // namespace

// The version takes part, so a page that changed under the same viewport and offset needs a new
// picture.
bool WebPagePainter::PaintRequest::operator==(const PaintRequest& other) const
{
    return viewport.width == other.viewport.width && viewport.height == other.viewport.height &&
           offset.x == other.offset.x && offset.y == other.offset.y && scale == other.scale && version == other.version;
}

// Posted tasks hold m_alive weakly; it expires with the painter, and a task that runs later does
// nothing.
WebPagePainter::WebPagePainter(Handlers handlers)
    : m_handlers(std::move(handlers)), m_alive(std::make_shared<WebPagePainter*>(this))
{
}

WebPagePainter::~WebPagePainter() = default;

void WebPagePainter::SetPage(WebPage page)
{
    // A painter takes one page: a later call is ignored, also after a failure.
    if (m_process || m_failed)
        return;
    // The log lines and the picture fetcher get the address without its query; the renderer gets
    // it whole.
    m_url = UrlText::WithoutQuery(page.url);
    std::string why;
    m_process = WebRendererProcess::Start(RendererLimits(), &why);
    if (!m_process) {
        m_failed = true;
        const std::string line = "WebPagePainter : [" + m_url + "] the page renderer did not start: " + why;
        PlatformLog::Write(line.c_str());
        // Posted, so the failed handler does not run inside the caller's SetPage.
        std::weak_ptr<WebPagePainter*> weak = m_alive;
        MainThreadQueue::Post([weak] {
            if (std::shared_ptr<WebPagePainter*> alive = weak.lock())
                if ((*alive)->m_handlers.failed)
                    (*alive)->m_handlers.failed();
        });
        return;
    }
    m_pictures = std::make_unique<WebPictureFetcher>(m_url, [this] { Pump(); });
    WebRendererMessage message;
    message.kind = Kind::Page;
    message.text = std::move(page.url);
    message.bytes = std::move(page.content);
    // The page is answered with LaidOut, though no viewport was sent yet; OnLaidOut ignores that
    // size.
    Send(std::move(message), Kind::LaidOut);
}

bool WebPagePainter::IsFetching() const
{
    return m_pictures && !m_failed && m_pictures->IsFetching();
}

Size WebPagePainter::Layout(const Size& viewport)
{
    m_wantedLayout = viewport;
    Pump();
    return m_documentSize;
}

std::shared_ptr<const Image> WebPagePainter::Paint(const Size& viewport, const Point& offset, double scale)
{
    m_wantedLayout = viewport;
    // Holds the version of this moment. When m_version moves on, the stored request still equals
    // the painted one, so a fresh picture is asked for only when the owner calls Paint again.
    m_wantedPaint = PaintRequest{viewport, offset, scale, m_version};
    Pump();
    return m_picture;
}

void WebPagePainter::Click(const Point& point, const Point& offset)
{
    m_clicks.push_back({point, offset});
    Pump();
}

// Frames the message, queues it and starts the call's budget from the CPU time the process has
// used so far. Pump and SetPage call it only with no reply awaited. A message too large to frame
// fails the painter, so m_process may be gone on return.
void WebPagePainter::Send(WebRendererMessage&& message, Kind reply)
{
    std::string head;
    std::string bytes;
    if (!WebRendererMessageWriter::FrameMoving(std::move(message), &head, &bytes)) {
        Fail("a request passes the message limit");
        return;
    }
    m_process->Send(std::move(head));
    m_process->Send(std::move(bytes));
    m_awaited = reply;
    m_call.Start(CallLimits(), m_process->CpuSeconds(), Clock::Monotonic());
    PollLater();
}

void WebPagePainter::Pump()
{
    if (!m_process || m_failed || m_awaited)
        return;
    WebRendererMessage message;
    // The order matters: pictures go first because they can make the layout stale, and a paint
    // goes last so that it shows the pictures, layout and clicks sent before it.
    if (m_pictures->Take(&message.text, &message.bytes)) {
        message.kind = Kind::Picture;
        Send(std::move(message), Kind::PictureTaken);
    } else if (m_wantedLayout && (m_layoutStale || !m_laidOut || m_laidOut->width != m_wantedLayout->width ||
                                  m_laidOut->height != m_wantedLayout->height)) {
        message.kind = Kind::Layout;
        message.numbers[0] = m_wantedLayout->width;
        message.numbers[1] = m_wantedLayout->height;
        // Noted when sent, not when answered, so the same viewport is not asked for twice. A
        // viewport that changes meanwhile differs from it and goes out after the reply.
        m_laidOut = *m_wantedLayout;
        m_layoutStale = false;
        Send(std::move(message), Kind::LaidOut);
    } else if (!m_clicks.empty()) {
        message.kind = Kind::Click;
        message.numbers[0] = m_clicks.front().point.x;
        message.numbers[1] = m_clicks.front().point.y;
        message.numbers[2] = m_clicks.front().offset.x;
        message.numbers[3] = m_clicks.front().offset.y;
        m_clicks.pop_front();
        Send(std::move(message), Kind::Clicked);
    } else if (m_wantedPaint && m_laidOut && !(m_painted && *m_painted == *m_wantedPaint)) {
        const PaintRequest& paint = *m_wantedPaint;
        const double width = std::ceil(paint.viewport.width * paint.scale);
        const double height = std::ceil(paint.viewport.height * paint.scale);
        // Written as a negation so that NaN is refused too. At 4 bytes a pixel, 1000 by 500 points
        // at scale 2 need 2000 * 1000 * 4 = 8,000,000 bytes. A refused request leaves the last
        // picture in place.
        if (!(width >= 1 && height >= 1 && width * height * 4 <= WebRendererProcess::kMaxPictureBytes))
            return;
        message.kind = Kind::Paint;
        message.numbers[0] = paint.viewport.width;
        message.numbers[1] = paint.viewport.height;
        message.numbers[2] = paint.offset.x;
        message.numbers[3] = paint.offset.y;
        message.numbers[4] = paint.scale;
        // m_wantedPaint may change before the reply, which has to be checked against what was
        // sent.
        m_painting = paint;
        Send(std::move(message), Kind::Painted);
    }
}

// m_polling keeps at most one Poll posted, however many sends happen in a turn.
void WebPagePainter::PollLater()
{
    if (m_polling)
        return;
    m_polling = true;
    std::weak_ptr<WebPagePainter*> weak = m_alive;
    MainThreadQueue::Post([weak] {
        if (std::shared_ptr<WebPagePainter*> alive = weak.lock())
            (*alive)->Poll();
    });
}

void WebPagePainter::Poll()
{
    m_polling = false;
    if (!m_process || m_failed)
        return;
    std::string bytes;
    // Bytes the reader still holds count against the turn: with 20 KiB held, at most 44 KiB more
    // are read.
    const bool open =
        m_process->Flush() && m_process->Receive(&bytes, kMaxBytesATurn - std::min(kMaxBytesATurn, m_reader.Held()));
    m_reader.Append(bytes.data(), bytes.size());
    WebRendererMessage message;
    WebRendererMessageReader::Status status = WebRendererMessageReader::Status::Waiting;
    // Handle can fail the painter and drop the process, so m_failed is tested before each message.
    for (int handled = 0; handled < kMaxMessagesATurn && !m_failed; ++handled) {
        status = m_reader.Next(&message);
        if (status != WebRendererMessageReader::Status::Message)
            break;
        Handle(message);
    }
    if (m_failed)
        return;
    // The status is still Message only when the loop ran to its count, so more messages may be
    // waiting.
    const bool moreToRead = status == WebRendererMessageReader::Status::Message;
    if (status == WebRendererMessageReader::Status::Broken)
        return Fail("it sent what cannot be read: " + m_reader.Why());
    // Messages that came before the channel closed are handled first; the closing counts as a
    // failure only after them.
    if (!open && !moreToRead)
        return Fail("it closed its channel");
    // Checked after reading, so a reply that has already arrived is not counted as late. The call
    // may by now be a new one that Handle started.
    if (m_awaited && !CheckCall())
        return;
    if (m_awaited || m_process->HasUnsent() || moreToRead)
        PollLater();
}

// On false, Fail has released m_process, and the caller must not touch it again.
bool WebPagePainter::CheckCall()
{
    switch (m_call.Check(m_process->CpuSeconds(), Clock::Monotonic())) {
    case WebRendererCallBudget::Verdict::CpuPassed:
        Fail("it passed the CPU-time limit of a call");
        return false;
    case WebRendererCallBudget::Verdict::BackstopPassed:
        Fail("it missed the deadline of a call");
        return false;
    default:
        return true;
    }
}

void WebPagePainter::Handle(const WebRendererMessage& message)
{
    // Counts the message against the current call, which bounds the wanted pictures and log lines
    // as well as replies.
    if (!m_call.Note(message.kind))
        return Fail("it sent more than a call's worth");
    if (message.kind == Kind::Wanted) {
        m_pictures->Want(message.text);
        return;
    }
    if (message.kind == Kind::Log) {
        WriteLogLine(message.text);
        return;
    }
    if (!m_awaited || message.kind != *m_awaited)
        return Fail("it sent a reply that was not asked for");
    // Cleared before the reply is handled, or the Pump below would send nothing.
    m_awaited.reset();
    switch (message.kind) {
    case Kind::LaidOut:
        OnLaidOut(message);
        break;
    case Kind::Painted:
        OnPainted(message);
        break;
    case Kind::Clicked:
        // A click may change the page even where it hits no link, so the next Paint asks for a new
        // picture.
        ++m_version;
        if (!message.text.empty() && m_handlers.linkClicked)
            m_handlers.linkClicked(message.text);
        break;
    default:
        // Only PictureTaken gets here; a nonzero count calls for a new layout and a new picture.
        if (message.counts[0] != 0) {
            m_layoutStale = true;
            ++m_version;
        }
        break;
    }
    if (!m_failed) {
        Pump();
        if (m_handlers.changed)
            m_handlers.changed();
    }
}

void WebPagePainter::OnLaidOut(const WebRendererMessage& message)
{
    const double width = message.numbers[0];
    const double height = message.numbers[1];
    constexpr double kMaxPoints = WebRendererMessage::kMaxDocumentPoints;
    if (width < 0 || height < 0 || width > kMaxPoints || height > kMaxPoints)
        return Fail("it sent a document size out of range");
    // No layout was sent yet, so this answers the page itself.
    if (!m_laidOut)
        return;
    m_layoutArrived = true;
    if (width != m_documentSize.width || height != m_documentSize.height)
        ++m_version;
    m_documentSize = {width, height};
}

void WebPagePainter::OnPainted(const WebRendererMessage& message)
{
    // Set by Pump before each paint request, and Handle lets Painted through only as the awaited
    // reply.
    const PaintRequest paint = *m_painting;
    const uint32_t width = message.counts[0];
    const uint32_t height = message.counts[1];
    // The last picture stays and m_painted is not updated, so the request still counts as unmet.
    if (width == 0 && height == 0)
        return;
    // Matching the requested size also keeps the copy below within kMaxPictureBytes, which Pump
    // checked before sending.
    if (static_cast<int64_t>(width) != Pixels(paint.viewport.width, paint.scale) ||
        static_cast<int64_t>(height) != Pixels(paint.viewport.height, paint.scale))
        return Fail("it sent a picture of another size");
    const size_t bytes = size_t{4} * width * height;
    // Copied out of the process's picture memory, so the last picture stays available to Paint
    // after the process is gone.
    std::vector<uint8_t> rgba(m_process->Picture(), m_process->Picture() + bytes);
    m_picture = Image::FromPixels(static_cast<int>(width), static_cast<int>(height), std::move(rgba));
    m_painted = paint;
}

// Set first, m_failed turns later calls to Pump, Poll and SetPage into no-ops. What Stop returns
// about the process's end is added to the logged reason. The failed handler runs at once here, so
// it can run inside SetPage, Layout, Paint or Click when a request could not be framed.
void WebPagePainter::Fail(const std::string& why)
{
    m_failed = true;
    m_awaited.reset();
    const std::string ended = m_process ? m_process->Stop() : std::string();
    m_process.reset();
    const std::string reason = ended.empty() ? why : why + "; " + ended;
    const std::string line = "WebPagePainter : [" + m_url + "] the page renderer was stopped: " + reason;
    PlatformLog::Write(line.c_str());
    if (m_handlers.failed)
        m_handlers.failed();
}

} // namespace ui
} // namespace port
