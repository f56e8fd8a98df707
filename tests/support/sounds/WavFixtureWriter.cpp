/*
 * Assembles a PCM WAV file byte by byte in a string: format chunk, optional odd chunk, then data,
 * all wrapped in a RIFF header. Sizes are taken from the finished pieces, and deliberate damage is
 * applied only to the data size field and to the end of the file. Sample and DataOffset share the
 * writer's own helpers, so they agree with the bytes produced.
 */
#include "tests/support/sounds/WavFixtureWriter.h"

#include "tests/support/sounds/FixtureFileWriter.h"
#include "tests/support/sounds/SineTone.h"

#include <cmath>

namespace testsupport {
namespace {

constexpr char kOddChunk[] = "odd";

void PutU16(std::string& out, uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void PutU32(std::string& out, uint32_t v)
{
    // Low half first, which keeps the whole value little-endian as RIFF requires.
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

std::string FormatChunk(const WavFixture& f)
{
    // Bytes per frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4.
    const uint32_t blockAlign = static_cast<uint32_t>(f.channels * f.bitsPerSample / 8);
    std::string body;
    PutU16(body, f.extensible ? 0xFFFE : 1);
    PutU16(body, static_cast<uint32_t>(f.channels));
    PutU32(body, static_cast<uint32_t>(f.sampleRate));
    PutU32(body, static_cast<uint32_t>(f.sampleRate) * blockAlign);
    PutU16(body, blockAlign);
    PutU16(body, static_cast<uint32_t>(f.bitsPerSample));
    if (f.extensible) {
        // Size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and 16 of
        // sub-format.
        PutU16(body, 22);
        PutU16(body, static_cast<uint32_t>(f.bitsPerSample));
        PutU32(body, 0);
        // The explicit length is needed because the bytes include zeros, which would end a C
        // string early.
        body += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
    }
    std::string chunk = "fmt ";
    PutU32(chunk, static_cast<uint32_t>(body.size()));
    return chunk + body;
}

std::string Samples(const WavFixture& f)
{
    std::string data;
    const int64_t frames = WavFixtureWriter::Frames(f);
    for (int64_t i = 0; i < frames; ++i) {
        for (int c = 0; c < f.channels; ++c) {
            const int16_t s = WavFixtureWriter::Sample(f, i, c);
            // 8-bit WAV is unsigned with its midpoint at 128: a sample of 32512 is stored as 127 +
            // 128 = 255, silence as 128.
            if (f.bitsPerSample == 8)
                data += static_cast<char>((s / 256) + 128);
            else
                PutU16(data, static_cast<uint16_t>(s));
        }
    }
    return data;
}

} // namespace

int64_t WavFixtureWriter::Frames(const WavFixture& f)
{
    return static_cast<int64_t>(f.sampleRate * f.seconds);
}

int16_t WavFixtureWriter::Sample(const WavFixture& f, int64_t frame, int channel)
{
    if (f.silence)
        return 0;
    const double v = SineTone::At(frame, f.sampleRate, channel);
    const int s = static_cast<int>(std::lround(v * 32767.0));
    // For 8 bits, drops what the stored byte can't hold, so 32767 becomes 127 * 256 = 32512.
    return static_cast<int16_t>(f.bitsPerSample == 8 ? (s / 256) * 256 : s);
}

size_t WavFixtureWriter::DataOffset(const WavFixture& f)
{
    // RIFF header, format chunk, optional chunk with its pad byte, then the data chunk's header:
    // 12 + 24 + 8 = 44 for a plain file, 56 with the odd chunk.
    return 12 + FormatChunk(f).size() + (f.oddChunk ? 8 + sizeof kOddChunk - 1 + 1 : 0) + 8;
}

std::string WavFixtureWriter::Bytes(const WavFixture& f)
{
    const std::string data = Samples(f);
    std::string body = "WAVE" + FormatChunk(f);
    if (f.oddChunk) {
        body += "LIST";
        PutU32(body, sizeof kOddChunk - 1);
        // The pad byte keeps the next chunk on an even offset and isn't counted in the size field,
        // which says 3.
        body += std::string(kOddChunk, sizeof kOddChunk - 1) + '\0';
    }
    body += "data";
    PutU32(body, static_cast<uint32_t>(f.claimedDataSize >= 0 ? f.claimedDataSize : static_cast<int64_t>(data.size())));
    body += data;
    std::string file = "RIFF";
    // Counts everything after this field, using the real data length even when the data chunk
    // claims another.
    PutU32(file, static_cast<uint32_t>(body.size()));
    file += body;
    // Cutting comes last, so the header sizes still describe the whole file.
    if (f.truncateTo > 0 && f.truncateTo < file.size())
        file.resize(f.truncateTo);
    return file;
}

bool WavFixtureWriter::Write(const std::string& path, const WavFixture& fixture)
{
    return FixtureFileWriter::Write(path, Bytes(fixture));
}

} // namespace testsupport
