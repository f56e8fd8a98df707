#include "port/ui/web/WebRendererMessageWriter.h"

#include "port/ui/web/WebRendererMessage.h"

#include <cstring>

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

} // namespace

std::string WebRendererMessageWriter::Frame(const WebRendererMessage& message)
{
    const WebRendererMessage::Kind kind = message.kind;
    const size_t strings = (WebRendererMessage::HasText(kind) ? message.text.size() + 4 : 0) +
                           (WebRendererMessage::HasBytes(kind) ? message.bytes.size() + 4 : 0);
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
    if (WebRendererMessage::HasBytes(kind))
        AppendString(body, message.bytes);
    std::string frame;
    AppendCount(frame, static_cast<uint32_t>(body.size()));
    return frame + body;
}

} // namespace ui
} // namespace port
