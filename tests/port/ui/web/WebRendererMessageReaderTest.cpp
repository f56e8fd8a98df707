/*
 * Checks that the reader turns a byte stream back into the messages the writer framed, and that it
 * stops at bytes which break the layout. Streams come from two sources: the real writer, for whole
 * messages, and hand-built bytes, for lengths and bodies the test wants wrong. Each test hands
 * bytes over with Append and then calls Next, which gives a message, asks for more bytes or
 * reports the stream broken. The tests cover frames split at different places, refusals with their
 * reasons, and how much the reader holds between pieces.
 */
#include "port/ui/web/WebRendererMessageReader.h"

#include "port/ui/web/WebRendererMessage.h"
#include "port/ui/web/WebRendererMessageWriter.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using port::ui::WebRendererMessage;
using port::ui::WebRendererMessageReader;
using Kind = WebRendererMessage::Kind;
using Status = WebRendererMessageReader::Status;

// The text goes into both `text` and `bytes`, so one helper serves kinds that carry either; a
// kind's own number or count is taken from the first slot.
std::string Frame(Kind kind, const std::string& text = "", double number = 0, uint32_t count = 0)
{
    WebRendererMessage message;
    message.kind = kind;
    message.text = text;
    message.bytes = text;
    message.numbers[0] = number;
    message.counts[0] = count;
    return port::ui::WebRendererMessageWriter::Frame(message);
}

std::string Count(uint32_t count)
{
    std::string bytes(4, '\0');
    // The lowest byte goes first, whatever the machine's own order: 100 becomes 64 00 00 00 in
    // hex.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((count >> (8 * i)) & 0xff);
    return bytes;
}

// A frame with this body, its length as written.
std::string Framed(const std::string& body)
{
    // The length counts the kind byte but not its own four bytes, so a body of the one byte 09 is
    // framed as 01 00 00 00 09.
    return Count(static_cast<uint32_t>(body.size())) + body;
}

// Every kind written and read back (texts as long as their kinds allow), the stream handed
// over a byte at a time and whole.
TEST(WebRendererMessageReader, EveryKindReadsBackAsWrittenInPiecesOfAnySize)
{
    // The last two texts are exactly at their caps; the test of broken streams uses the same caps
    // plus one.
    const std::string stream = Frame(Kind::Wanted, "http://a.test/p.png") + Frame(Kind::LaidOut, "", 812.5) +
                               Frame(Kind::Painted, "", 0, 640) + Frame(Kind::Clicked, "") +
                               Frame(Kind::PictureTaken, "", 0, 1) + Frame(Kind::Log, "a line") +
                               Frame(Kind::Page, "<p>page</p>") + Frame(Kind::Picture, "png") +
                               Frame(Kind::Wanted, std::string(WebRendererMessage::kMaxAddressBytes, 'a')) +
                               Frame(Kind::Log, std::string(WebRendererMessage::kMaxLogLineBytes, 'b'));
    // Pieces of one byte split even the four length bytes; the whole stream puts all ten messages
    // into one Append.
    for (size_t piece : {size_t{1}, size_t{7}, stream.size()}) {
        SCOPED_TRACE(piece);
        WebRendererMessageReader reader;
        std::string rewritten;
        for (size_t at = 0; at < stream.size(); at += piece) {
            reader.Append(stream.data() + at, std::min(piece, stream.size() - at));
            WebRendererMessage message;
            Status status;
            // One piece may complete several messages, so Next is called until it has no more to
            // give. Writing each one again lets a single comparison of bytes cover the fields of
            // all kinds.
            while ((status = reader.Next(&message)) == Status::Message)
                rewritten += port::ui::WebRendererMessageWriter::Frame(message);
            // Running out of bytes, inside a frame or right at its end, has to read as waiting and
            // not as broken.
            ASSERT_EQ(Status::Waiting, status);
        }
        EXPECT_EQ(stream, rewritten);
        EXPECT_EQ("", reader.Why());
    }
}

// A stream that breaks the layout is broken for good, with the reason, whatever follows.
TEST(WebRendererMessageReader, AFrameThatBreaksTheLayoutBreaksTheStream)
{
    const std::string nan = Frame(Kind::LaidOut, "", std::numeric_limits<double>::quiet_NaN());
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
        uint32_t maxBodyBytes = WebRendererMessage::kMaxBodyBytes;
    };
    const char* length = "a message's length is out of range";
    const char* fields = "a message does not hold its kind's fields";
    // The cases with a length past a limit send only the four length bytes and no such body, so
    // the refusal has to come from the length alone. In "text longer than the body" the body is 10
    // bytes (1 + 4 + 5) while its text claims 100.
    const Case cases[] = {
        {"empty body", Count(0), length},
        {"body past the limit", Count(WebRendererMessage::kMaxBodyBytes + 1), length},
        {"unknown kind", Framed(std::string(1, '\x09')), fields},
        {"reply past the replies' limit", Count(WebRendererMessage::kMaxReplyBodyBytes + 1), length,
         WebRendererMessage::kMaxReplyBodyBytes},
        {"text longer than the body", Framed(std::string(1, '\x10') + Count(100) + "short"), fields},
        {"text far past the body", Framed(std::string(1, '\x10') + Count(0x7ffffff0) + "short"), fields},
        {"address past its cap", Frame(Kind::Wanted, std::string(WebRendererMessage::kMaxAddressBytes + 1, 'a')),
         fields},
        {"link past its cap", Frame(Kind::Clicked, std::string(WebRendererMessage::kMaxAddressBytes + 1, 'a')), fields},
        {"log line past its cap", Frame(Kind::Log, std::string(WebRendererMessage::kMaxLogLineBytes + 1, 'a')), fields},
        {"number cut short", Framed(std::string(1, '\x11') + std::string(12, '\0')), fields},
        {"bytes after the fields", Framed(std::string(1, '\x14') + Count(1) + "x"), fields},
        {"a number that is not finite", nan, fields},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebRendererMessageReader reader(c.maxBodyBytes);
        // A good frame follows the bad one, so a reader that skipped the bad frame and went on
        // would return a message here and fail the test.
        const std::string stream = c.bytes + Frame(Kind::Clicked, "");
        reader.Append(stream.data(), stream.size());
        WebRendererMessage message;
        EXPECT_EQ(Status::Broken, reader.Next(&message));
        EXPECT_EQ(c.why, reader.Why());
        reader.Append(stream.data(), stream.size());
        EXPECT_EQ(Status::Broken, reader.Next(&message));
    }
}

// What was read is let go at the next Append: a stream whose every piece ends inside a frame
// (a renderer's bursts, each cut by a turn's budget) keeps the reader at about a piece.
TEST(WebRendererMessageReader, HoldsLittleMoreThanWhatItHasNotRead)
{
    const std::string frame = Frame(Kind::Log, std::string(1000, 'a'));
    const size_t half = frame.size() / 2;
    WebRendererMessageReader reader(WebRendererMessage::kMaxReplyBodyBytes);
    reader.Append(frame.data(), half);
    size_t messages = 0;
    for (int piece = 0; piece < 1000; ++piece) {
        // Each piece ends one frame and begins the next, so the reader is never empty when bytes
        // arrive.
        const std::string pieceBytes = frame.substr(half) + frame.substr(0, half);
        reader.Append(pieceBytes.data(), pieceBytes.size());
        // Measured before reading, when the most is held: half a frame left over plus one new
        // frame, about 1.5 frames. If read bytes were kept, the second piece would already bring
        // it to about 2.5.
        EXPECT_LE(reader.Held(), 2 * frame.size());
        WebRendererMessage message;
        while (reader.Next(&message) == Status::Message)
            ++messages;
    }
    // Each of the 1000 pieces completes one frame; the half begun by the last piece stays unread.
    EXPECT_EQ(1000u, messages);
}

} // namespace
