/*
 * Encodes a sine tone as Ogg Vorbis in memory, damages it on request and saves it. Bytes builds an
 * Encoder, whose constructor emits the three header packets, then feeds it blocks of frames and
 * finally zero frames to end the stream. False rate and length claims are put in while pages are
 * made, so page checksums still match; the hole and the cut are applied to the finished bytes.
 */
#include "tests/support/sounds/OggFixtureWriter.h"

#include "tests/support/sounds/FixtureFileWriter.h"
#include "tests/support/sounds/SineTone.h"

#include <algorithm>

#include <cmath>
#include <vorbis/vorbisenc.h>

namespace testsupport {
namespace {

constexpr int kBlock = 1024;
// Where the identification header keeps the sample rate, and a page header its granule.
constexpr size_t kRateOffset = 12;
constexpr size_t kGranuleOffset = 6;

// Owns the encoder state of one file.
class Encoder {
  public:
    explicit Encoder(const OggFixture& fixture) : m_channels(fixture.channels), m_claimedFrames(fixture.claimedFrames)
    {
        vorbis_info_init(&m_info);
        m_ok = vorbis_encode_init_vbr(&m_info, fixture.channels, fixture.sampleRate, 0.3f) == 0;
        // After a refusal only m_info has been initialised, which is why the destructor checks
        // m_ok before clearing the rest.
        if (!m_ok)
            return;
        vorbis_comment_init(&m_comment);
        vorbis_analysis_init(&m_dsp, &m_info);
        vorbis_block_init(&m_dsp, &m_block);
        ogg_stream_init(&m_stream, 1);
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&m_dsp, &m_comment, &header, &comments, &codebooks);
        // The copy has to live until the packet is handed to the stream, which takes its own copy
        // of the bytes.
        std::string identification(reinterpret_cast<const char*>(header.packet), static_cast<size_t>(header.bytes));
        if (fixture.claimedSampleRate > 0) {
            // The rate is stored lowest byte first: 44100 is 0xAC44 and becomes 44 AC 00 00.
            // Changing it before the page is built lets the page checksum cover the false value.
            for (int i = 0; i < 4; ++i)
                identification[kRateOffset + i] = static_cast<char>((fixture.claimedSampleRate >> (8 * i)) & 0xFF);
            header.packet = reinterpret_cast<unsigned char*>(&identification[0]);
        }
        ogg_stream_packetin(&m_stream, &header);
        ogg_stream_packetin(&m_stream, &comments);
        ogg_stream_packetin(&m_stream, &codebooks);
        ogg_page page;
        // Flushing forces the headers out now, so that audio starts on a fresh page as Vorbis
        // requires.
        while (ogg_stream_flush(&m_stream, &page) != 0)
            Append(page);
    }

    ~Encoder()
    {
        if (m_ok) {
            ogg_stream_clear(&m_stream);
            vorbis_block_clear(&m_block);
            vorbis_dsp_clear(&m_dsp);
            vorbis_comment_clear(&m_comment);
        }
        vorbis_info_clear(&m_info);
    }

    bool Ok() const { return m_ok; }
    const std::string& Bytes() const { return m_bytes; }

    // Feeds `frames` frames of the tone starting at `first`; 0 frames ends the stream.
    void Feed(int64_t first, int frames, int sampleRate)
    {
        if (frames > 0) {
            float** buffer = vorbis_analysis_buffer(&m_dsp, frames);
            for (int i = 0; i < frames; ++i)
                for (int c = 0; c < m_channels; ++c)
                    buffer[c][i] = static_cast<float>(SineTone::At(first + i, sampleRate, c));
        }
        // A count of 0 tells the encoder that the input is over; the final packet then carries the
        // end-of-stream mark that Append looks for.
        vorbis_analysis_wrote(&m_dsp, frames);
        Drain();
    }

  private:
    // Moves whatever the encoder has ready through to m_bytes: blocks become packets, and packets
    // become pages. A feed may yield no block yet, because the encoder holds samples back until it
    // has enough.
    void Drain()
    {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
            vorbis_analysis(&m_block, nullptr);
            vorbis_bitrate_addblock(&m_block);
            while (vorbis_bitrate_flushpacket(&m_dsp, &packet)) {
                ogg_stream_packetin(&m_stream, &packet);
                while (ogg_stream_pageout(&m_stream, &page) != 0)
                    Append(page);
            }
        }
        // Pushes out a partly filled page too, so no finished packet waits for the next feed.
        while (ogg_stream_flush(&m_stream, &page) != 0)
            Append(page);
    }

    void Append(ogg_page& page)
    {
        // Only the page that ends the stream gets the false length, lowest byte first: 1000 is
        // 0x3E8 and becomes E8 03 and six zero bytes. The checksum covers the header, so it must
        // be computed again afterwards.
        if (m_claimedFrames >= 0 && ogg_page_eos(&page)) {
            for (int i = 0; i < 8; ++i)
                page.header[kGranuleOffset + i] = static_cast<unsigned char>((m_claimedFrames >> (8 * i)) & 0xFF);
            ogg_page_checksum_set(&page);
        }
        m_bytes.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        m_bytes.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }

    int m_channels;
    int64_t m_claimedFrames;
    bool m_ok = false;
    // The encoder state keeps a pointer to m_info and the block one to m_dsp, so an Encoder must
    // stay where it was built and not be copied.
    vorbis_info m_info;
    vorbis_comment m_comment;
    vorbis_dsp_state m_dsp;
    vorbis_block m_block;
    ogg_stream_state m_stream;
    std::string m_bytes;
};

} // namespace

int64_t OggFixtureWriter::Frames(int sampleRate, double seconds)
{
    // The cast drops a fraction of a frame: 2.7 frames become 2.
    return static_cast<int64_t>(sampleRate * seconds);
}

std::string OggFixtureWriter::Bytes(const OggFixture& fixture)
{
    Encoder encoder(fixture);
    if (!encoder.Ok())
        return std::string();
    const int64_t frames = Frames(fixture.sampleRate, fixture.seconds);
    // The defaults, 22050 Hz for 0.2 seconds, give 4410 frames: four blocks of 1024 and a last one
    // of 314.
    for (int64_t first = 0; first < frames; first += kBlock)
        encoder.Feed(first, static_cast<int>(std::min<int64_t>(kBlock, frames - first)), fixture.sampleRate);
    encoder.Feed(frames, 0, fixture.sampleRate);
    std::string bytes = encoder.Bytes();
    // In 5000 bytes a hole of 1000 starts at (5000 - 1000) / 2 = 2000. A hole as large as the file
    // or larger is ignored.
    if (fixture.holeBytes > 0 && fixture.holeBytes < bytes.size())
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>((bytes.size() - fixture.holeBytes) / 2),
                    fixture.holeBytes, '\0');
    // Cutting comes after the hole, whose place therefore depends on the full size. A limit at or
    // above the size changes nothing.
    if (fixture.truncateTo > 0 && fixture.truncateTo < bytes.size())
        bytes.resize(fixture.truncateTo);
    return bytes;
}

bool OggFixtureWriter::Write(const std::string& path, const OggFixture& fixture)
{
    const std::string bytes = Bytes(fixture);
    // Empty bytes mean that the encoder refused, and then no file is created.
    return !bytes.empty() && FixtureFileWriter::Write(path, bytes);
}

bool OggFixtureWriter::Write(const std::string& path, int channels, int sampleRate, double seconds)
{
    OggFixture fixture;
    fixture.channels = channels;
    fixture.sampleRate = sampleRate;
    fixture.seconds = seconds;
    return Write(path, fixture);
}

} // namespace testsupport
