/*
 * Builds frames in the layout the reader expects. Head writes everything up to the content of the
 * byte string; Frame then appends a copy of that content, while FrameMoving hands it over as a
 * second piece to be sent right after the head.
 */
#include "port/ui/web/WebRendererMessageWriter.h"

#include "port/ui/web/WebRendererMessage.h"

#include <cstring>
#include <utility>

namespace port {
namespace ui {
namespace {

void AppendCount(std::string& out, uint32_t count)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((count >> shift) & 0xff));
}

void AppendNumber(std::string& out, double number)
{
    // The double's bits are copied into an integer so that shifting gives the same byte order on
    // any machine.
    uint64_t bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    for (int shift = 0; shift < 64; shift += 8)
        out.push_back(static_cast<char>((bits >> shift) & 0xff));
}

void AppendString(std::string& out, const std::string& text)
{
    AppendCount(out, static_cast<uint32_t>(text.size()));
    out += text;
}

// The frame up to the message's byte string, whose length it ends with; "" past the limit.
std::string Head(const WebRendererMessage& message)
{
    const WebRendererMessage::Kind kind = message.kind;
    const bool hasBytes = WebRendererMessage::HasBytes(kind);
    const size_t strings =
        (WebRendererMessage::HasText(kind) ? message.text.size() + 4 : 0) + (hasBytes ? message.bytes.size() + 4 : 0);
    // The 64 spare bytes cover the kind byte and the fixed fields, at most 1 + 40 + 8 = 49. The
    // limit also keeps the casts of sizes to 32 bits exact.
    if (strings > WebRendererMessage::kMaxBodyBytes - 64)
        return "";
    std::string body;
    body.push_back(static_cast<char>(kind));
    for (int i = 0; i < WebRendererMessage::NumberCount(kind); ++i)
        AppendNumber(body, message.numbers[i]);
    for (int i = 0; i < WebRendererMessage::CountCount(kind); ++i)
        AppendCount(body, message.counts[i]);
    if (WebRendererMessage::HasText(kind))
        AppendString(body, message.text);
    if (hasBytes)
        AppendCount(body, static_cast<uint32_t>(message.bytes.size()));
    std::string head;
    // The length counts the byte string though it is not in `body`. A page with a 10-byte address
    // and 100 bytes has a body of 19 here and a length of 119.
    AppendCount(head, static_cast<uint32_t>(body.size() + (hasBytes ? message.bytes.size() : 0)));
    return head + body;
}

} // namespace

std::string WebRendererMessageWriter::Frame(const WebRendererMessage& message)
{
    std::string frame = Head(message);
    if (!frame.empty() && WebRendererMessage::HasBytes(message.kind))
        frame += message.bytes;
    return frame;
}

bool WebRendererMessageWriter::FrameMoving(WebRendererMessage&& message, std::string* head, std::string* bytes)
{
    *head = Head(message);
    // On refusal the message keeps its bytes, since nothing has been moved yet.
    if (head->empty())
        return false;
    bytes->clear();
    if (WebRendererMessage::HasBytes(message.kind))
        *bytes = std::move(message.bytes);
    return true;
}

} // namespace ui
} // namespace port
