#include "port/ui/web/WebRendererMessageWriter.h"

#include "port/ui/web/WebRendererMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using port::ui::WebRendererMessage;
using port::ui::WebRendererMessageWriter;
using Kind = WebRendererMessage::Kind;

// A frame written in two parts is the frame written whole, and a page or picture is moved
// into the second part (its buffer is the one the message held), never copied; what passes
// the limit gives no frame either way.
TEST(WebRendererMessageWriter, AFrameInTwoPartsMovesItsBytes)
{
    struct Case {
        const char* name;
        Kind kind;
        size_t bytes;
        bool fits;
    };
    const Case cases[] = {
        {"a 4 MiB page", Kind::Page, size_t{4} << 20, true},
        {"a picture", Kind::Picture, 100000, true},
        {"an empty picture", Kind::Picture, 0, true},
        {"a layout, without bytes", Kind::Layout, 0, true},
        {"a page past the limit", Kind::Page, WebRendererMessage::kMaxBodyBytes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebRendererMessage message;
        message.kind = c.kind;
        message.text = "http://pages.test/a";
        message.numbers[0] = 320;
        message.numbers[1] = 200;
        message.bytes.assign(c.bytes, 'b');
        const std::string whole = WebRendererMessageWriter::Frame(message);
        const char* buffer = message.bytes.data();
        std::string head;
        std::string bytes;
        ASSERT_EQ(c.fits, WebRendererMessageWriter::FrameMoving(std::move(message), &head, &bytes));
        EXPECT_EQ(c.fits, !whole.empty());
        if (!c.fits)
            continue;
        EXPECT_EQ(whole, head + bytes);
        EXPECT_EQ(c.bytes, bytes.size());
        if (c.bytes > 0)
            EXPECT_EQ(static_cast<const void*>(buffer), static_cast<const void*>(bytes.data()));
    }
}

} // namespace
