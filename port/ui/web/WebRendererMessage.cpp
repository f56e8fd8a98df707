/*
 * Describes, kind by kind, which fields a message carries and how long its text may be. The reader
 * and the writer both walk these tables, so a kind changed here changes on both sides of the wire
 * at once.
 */
#include "port/ui/web/WebRendererMessage.h"

namespace port {
namespace ui {

int WebRendererMessage::NumberCount(Kind kind)
{
    switch (kind) {
    case Kind::Layout:
    case Kind::LaidOut:
        return 2;
    case Kind::Paint:
        return 5;
    case Kind::Click:
        return 4;
    // A new kind that is not listed counts as carrying no numbers.
    default:
        return 0;
    }
}

int WebRendererMessage::CountCount(Kind kind)
{
    switch (kind) {
    case Kind::Painted:
        return 2;
    case Kind::PictureTaken:
        return 1;
    default:
        return 0;
    }
}

bool WebRendererMessage::HasText(Kind kind)
{
    return kind == Kind::Page || kind == Kind::Picture || kind == Kind::Wanted || kind == Kind::Clicked ||
           kind == Kind::Log;
}

bool WebRendererMessage::HasBytes(Kind kind)
{
    return kind == Kind::Page || kind == Kind::Picture;
}

uint32_t WebRendererMessage::MaxTextBytes(Kind kind)
{
    switch (kind) {
    case Kind::Wanted:
    case Kind::Clicked:
        return kMaxAddressBytes;
    case Kind::Log:
        return kMaxLogLineBytes;
    default:
        return kMaxBodyBytes;
    }
}

bool WebRendererMessage::IsKnown(uint8_t kind)
{
    // The kinds form two ranges, 1 to 5 and 16 to 21, so 0, 6 to 15 and 22 upward are refused. A
    // kind added at either end must move the bound.
    return (kind >= static_cast<uint8_t>(Kind::Page) && kind <= static_cast<uint8_t>(Kind::Picture)) ||
           (kind >= static_cast<uint8_t>(Kind::Wanted) && kind <= static_cast<uint8_t>(Kind::Log));
}

} // namespace ui
} // namespace port
