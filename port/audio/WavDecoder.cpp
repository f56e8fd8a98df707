/*
 * Reads 8 and 16-bit PCM from RIFF WAVE files and delivers it as 16-bit samples. Open has
 * ParseHeader find the format and data chunks, ParseFormat check the encoding and set the frame
 * size, and Rewind move to the first sample. ReadFrames then relies on m_framesLeft, which keeps
 * it inside the data chunk, and on the file position staying where the last read or Rewind left
 * it.
 */
#include "port/audio/WavDecoder.h"

#include "port/core/PlatformLog.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace port {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr size_t kPcmFormatSize = 16;
constexpr size_t kExtensibleFormatSize = 40;
// The PCM sub-format GUID of an extensible format chunk, bytes 24..39.
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Lines longer than the buffer are cut off, so a long path may lose the end of its message.
void Log(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    PlatformLog::Write(line);
}

// Puts the bytes together low byte first, whatever the machine's byte order: 0x34 0x12 gives
// 0x1234.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// True only when all the bytes were read; a short read counts as failure.
bool ReadAt(FILE* file, long offset, void* out, size_t length)
{
    return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(out, 1, length, file) == length;
}

// Leaves the position at the end of the file, which does no harm in ParseHeader because ReadAt
// seeks from the start each time.
long FileLength(FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    return std::ftell(file);
}

} // namespace

std::unique_ptr<WavDecoder> WavDecoder::Open(const std::string& path, long* error)
{
    std::unique_ptr<WavDecoder> decoder(new WavDecoder());
    decoder->m_file = std::fopen(path.c_str(), "rb");
    *error = decoder->m_file ? decoder->ParseHeader(path) : kAudioDecoderCannotOpen;
    if (*error != kAudioDecoderNoError)
        return nullptr;
    decoder->Rewind();
    return decoder;
}

WavDecoder::~WavDecoder()
{
    if (m_file)
        std::fclose(m_file);
}

// Walks the chunks after "RIFF" size "WAVE", keeping the format chunk and the data chunk.
long WavDecoder::ParseHeader(const std::string& path)
{
    const long fileLength = FileLength(m_file);
    uint8_t riff[12];
    // The length test also catches the -1 of a failed FileLength.
    if (fileLength < 12 || !ReadAt(m_file, 0, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        Log("WavDecoder : [%s] is no RIFF WAVE file", path.c_str());
        return kAudioDecoderBadHeader;
    }
    std::vector<uint8_t> format;
    long dataSize = -1;
    long offset = 12;
    while (offset + 8 <= fileLength) {
        uint8_t header[8];
        if (!ReadAt(m_file, offset, header, sizeof header))
            return kAudioDecoderReadFailed;
        // Not negative, since the loop condition leaves room for the 8-byte chunk header.
        const long left = fileLength - offset - 8;
        const uint32_t size = ReadU32(header + 4);
        const bool fits = size <= static_cast<uint32_t>(left);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            // ParseFormat reads the first 16 bytes without checking the size again, so anything
            // shorter is refused here.
            if (!fits || size < kPcmFormatSize) {
                Log("WavDecoder : [%s] format chunk of %u bytes does not fit", path.c_str(), size);
                return kAudioDecoderBadHeader;
            }
            format.resize(std::min<size_t>(size, kExtensibleFormatSize));
            if (!ReadAt(m_file, offset + 8, format.data(), format.size()))
                return kAudioDecoderReadFailed;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // Kept even when the format chunk has not come yet; the walk goes on to look for it.
            m_dataOffset = offset + 8;
            dataSize = fits ? static_cast<long>(size) : left;
            if (!fits) {
                Log("WavDecoder : [%s] data chunk of %u bytes is longer than the file, reading %ld", path.c_str(),
                    size, left);
                // The data runs to the end of the file, so no chunk can follow it.
                break;
            }
        } else if (!fits) {
            break;
        }
        if (!format.empty() && dataSize >= 0)
            break;
        // Chunks start at even distances, so an odd size is followed by one pad byte: a 5-byte
        // chunk at offset 12 puts the next one at 26.
        offset += 8 + static_cast<long>(size) + static_cast<long>(size & 1);
    }
    if (format.empty() || dataSize < 0) {
        Log("WavDecoder : [%s] has no %s chunk", path.c_str(), format.empty() ? "format" : "data");
        return kAudioDecoderBadHeader;
    }
    const long status = ParseFormat(format);
    if (status != kAudioDecoderNoError) {
        Log("WavDecoder : [%s] holds no 8 or 16-bit PCM", path.c_str());
        return status;
    }
    // The division drops an incomplete last frame: 1,001 bytes of 4-byte frames give 250.
    // ParseFormat has made sure that the divisor is at least 1.
    m_lengthFrames = dataSize / m_bytesPerFrame;
    return kAudioDecoderNoError;
}

long WavDecoder::ParseFormat(const std::vector<uint8_t>& fmt)
{
    const uint16_t tag = ReadU16(&fmt[0]);
    // The size is tested first because the sub-format bytes exist only in the long form of the
    // chunk.
    const bool extensiblePcm = tag == kFormatExtensible && fmt.size() >= kExtensibleFormatSize &&
                               std::memcmp(&fmt[24], kPcmSubFormat, sizeof kPcmSubFormat) == 0;
    m_channels = ReadU16(&fmt[2]);
    // Capped so that a huge unsigned rate does not turn negative as an int.
    m_sampleRate = static_cast<int>(std::min<uint32_t>(ReadU32(&fmt[4]), 1u << 30));
    const uint16_t blockAlign = ReadU16(&fmt[12]);
    m_bitsPerSample = ReadU16(&fmt[14]);
    const bool pcm = tag == kFormatPcm || extensiblePcm;
    const bool bitsKnown = m_bitsPerSample == 8 || m_bitsPerSample == 16;
    // The block size has to agree with the other fields, for instance 4 bytes for 16-bit stereo,
    // because ReadFrames finds samples by position alone.
    if (!pcm || !bitsKnown || m_channels < 1 || m_sampleRate < 1 ||
        blockAlign != m_channels * (m_bitsPerSample / 8))
        return kAudioDecoderUnsupportedEncoding;
    m_bytesPerFrame = blockAlign;
    return kAudioDecoderNoError;
}

long WavDecoder::ReadFrames(int16_t* out, long frames)
{
    // A negative request becomes 0, and the limit of m_framesLeft keeps chunks after the data from
    // being played as sound.
    const long wanted = static_cast<long>(std::min<int64_t>(std::max(frames, 0L), m_framesLeft));
    m_scratch.resize(static_cast<size_t>(wanted) * m_bytesPerFrame);
    const size_t bytes = std::fread(m_scratch.data(), 1, m_scratch.size(), m_file);
    const long got = static_cast<long>(bytes / m_bytesPerFrame);
    // A short read is an error only if the stream says so; otherwise the file simply ended.
    if (got < wanted && std::ferror(m_file))
        return -1;
    const size_t samples = static_cast<size_t>(got) * m_channels;
    for (size_t i = 0; i < samples; ++i) {
        // 8-bit samples are unsigned around 128, so 0 becomes -32,768, 128 becomes 0 and 255
        // becomes 32,512.
        if (m_bitsPerSample == 8)
            out[i] = static_cast<int16_t>((m_scratch[i] - 128) * 256);
        else
            out[i] = static_cast<int16_t>(ReadU16(&m_scratch[2 * i]));
    }
    // After a short read nothing is left, so later calls return 0 until Rewind.
    m_framesLeft = got < wanted ? 0 : m_framesLeft - got;
    return got;
}

bool WavDecoder::Rewind()
{
    m_framesLeft = m_lengthFrames;
    // The seek also clears the end-of-file state, so a file read to its end can be played again.
    return std::fseek(m_file, m_dataOffset, SEEK_SET) == 0;
}

} // namespace port
