/*
 * Decodes a sound file into interleaved 16-bit samples with libsndfile. Open checks the file,
 * hands it to the library through the callbacks in Source and lets CheckFormat refuse formats
 * outside the limits, so a decoder that reaches the caller has one or two channels and a positive
 * length. ReadFrames then moves forward through the sound, converting float files itself, and
 * Rewind returns to the start. The library handle, the file and the conversion buffer share one
 * Source, which the decoder owns.
 */
#include "port/audio/AudioDecoder.h"

#include "port/core/Settings.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <sndfile.h>
#include <sys/stat.h>
#include <vector>

namespace port {

// The open file and libsndfile's handle over it (virtual I/O, so libsndfile never
// opens paths of its own).
struct AudioDecoder::Source {
    FILE* file = nullptr;
    // Measured once in Open; the library learns the file size from this value.
    sf_count_t length = 0;
    SNDFILE* sound = nullptr;
    // Float samples are converted here: libsndfile's own float-to-short read either leaves
    // them unscaled or scales them to the file's peak.
    bool floatSamples = false;
    // Kept between reads so that its memory is reused.
    std::vector<float> floatBlock;

    ~Source()
    {
        // The library's handle is closed first, while the file its callbacks use is still open.
        if (sound)
            sf_close(sound);
        if (file)
            std::fclose(file);
    }

    static sf_count_t Length(void* self) { return static_cast<Source*>(self)->length; }

    // The library expects the new position back, or -1 on failure, whereas fseeko returns only a
    // status.
    static sf_count_t Seek(sf_count_t offset, int whence, void* self)
    {
        FILE* file = static_cast<Source*>(self)->file;
        if (fseeko(file, static_cast<off_t>(offset), whence) != 0)
            return -1;
        return static_cast<sf_count_t>(ftello(file));
    }

    static sf_count_t Read(void* out, sf_count_t count, void* self)
    {
        if (count <= 0)
            return 0;
        return static_cast<sf_count_t>(
            std::fread(out, 1, static_cast<size_t>(count), static_cast<Source*>(self)->file));
    }

    // Fills the write slot of SF_VIRTUAL_IO; the sound is opened with SFM_READ.
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

    static sf_count_t Tell(void* self) { return static_cast<sf_count_t>(ftello(static_cast<Source*>(self)->file)); }
};

namespace {

constexpr long kFloatBlockFrames = 4096;

// Doubles count as float too, since sf_readf_float converts them to float.
bool IsFloat(int format)
{
    const int subtype = format & SF_FORMAT_SUBMASK;
    return subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
}

long OpenError(int sndfileError)
{
    switch (sndfileError) {
    case SF_ERR_UNRECOGNISED_FORMAT:
        return kAudioDecoderUnknownContainer;
    case SF_ERR_UNSUPPORTED_ENCODING:
        return kAudioDecoderUnsupportedEncoding;
    default:
        return kAudioDecoderBadHeader;
    }
}

} // namespace

// Every path sets the error code, also on success. On failure the result is null, and the unique
// pointers close whatever was opened.
std::unique_ptr<AudioDecoder> AudioDecoder::Open(const std::string& path, long* error)
{
    auto source = std::make_unique<Source>();
    source->file = std::fopen(path.c_str(), "rb");
    struct stat info {};
    // On some systems fopen succeeds on a directory, so the file type is checked as well.
    if (!source->file || fstat(fileno(source->file), &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = kAudioDecoderCannotOpen;
        return nullptr;
    }
    source->length = static_cast<sf_count_t>(info.st_size);
    SF_VIRTUAL_IO io = {&Source::Length, &Source::Seek, &Source::Read, &Source::Write, &Source::Tell};
    SF_INFO format{};
    // The library keeps this Source address for its callbacks. Moving the unique pointer into the
    // decoder later leaves the object where it is.
    source->sound = sf_open_virtual(&io, SFM_READ, &format, source.get());
    // Without a handle to ask, sf_error(nullptr) gives the reason for the failed open.
    if (!source->sound) {
        *error = OpenError(sf_error(nullptr));
        return nullptr;
    }
    source->floatSamples = IsFloat(format.format);
    std::unique_ptr<AudioDecoder> decoder(new AudioDecoder(std::move(source)));
    decoder->m_channels = format.channels;
    decoder->m_sampleRate = format.samplerate;
    decoder->m_lengthFrames = static_cast<int64_t>(format.frames);
    *error = decoder->CheckFormat();
    if (*error != kAudioDecoderNoError)
        return nullptr;
    return decoder;
}

AudioDecoder::AudioDecoder(std::unique_ptr<Source> source) : m_source(std::move(source)) {}

AudioDecoder::~AudioDecoder() = default;

long AudioDecoder::CheckFormat() const
{
    // Zero channels are refused here, which also keeps bytesPerFrame below from being 0 as a
    // divisor.
    if (m_channels < 1 || m_sampleRate < kMinSampleRate || m_sampleRate > kMaxSampleRate)
        return kAudioDecoderBadFormat;
    if (m_channels > 2)
        return kAudioDecoderTooManyChannels;
    if (m_lengthFrames <= 0)
        return kAudioDecoderNoFrames;
    const long long maxBytes = Settings::GetInt("sound_max_decoded_bytes", kDefaultMaxDecodedBytes);
    const long long bytesPerFrame = 2LL * m_channels;
    // Dividing the limit avoids an overflow that multiplying a huge frame count could cause. With
    // a limit of 1000 bytes, stereo takes 4 bytes per frame, so 250 frames pass and 251 are too
    // long.
    if (m_lengthFrames > maxBytes / bytesPerFrame)
        return kAudioDecoderTooLong;
    return kAudioDecoderNoError;
}

// Counts are in frames, so the buffer needs room for frames times channels samples. The result is
// 0 at the end of the sound, and -1 on a library error even if some frames were decoded before it.
long AudioDecoder::ReadFrames(int16_t* out, long frames)
{
    if (frames <= 0)
        return 0;
    const sf_count_t got = m_source->floatSamples
                               ? ReadFloatFrames(out, frames)
                               : sf_readf_short(m_source->sound, out, static_cast<sf_count_t>(frames));
    if (sf_error(m_source->sound) != SF_ERR_NO_ERROR)
        return -1;
    return static_cast<long>(got);
}

long AudioDecoder::ReadFloatFrames(int16_t* out, long frames)
{
    std::vector<float>& block = m_source->floatBlock;
    block.resize(static_cast<size_t>(kFloatBlockFrames * m_channels));
    long total = 0;
    while (total < frames) {
        // A request for 10000 frames is read in blocks of 4096, 4096 and 1808.
        const sf_count_t want = std::min(kFloatBlockFrames, frames - total);
        const sf_count_t got = sf_readf_float(m_source->sound, block.data(), want);
        // The sound ended or failed; the frames converted so far are still counted, and ReadFrames
        // checks for the error.
        if (got <= 0)
            break;
        int16_t* to = out + total * m_channels;
        for (sf_count_t i = 0; i < got * m_channels; ++i) {
            const float value = block[static_cast<size_t>(i)];
            // NaN becomes silence because clamping would let it through to the integer conversion.
            // Values beyond full scale are limited first: 1.5 gives 32767 and -1.0 gives -32767.
            to[i] = std::isnan(value) ? 0 : static_cast<int16_t>(std::lrint(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
        }
        total += static_cast<long>(got);
    }
    return total;
}

bool AudioDecoder::Rewind()
{
    // sf_seek returns the new frame position, or -1 on failure, so only 0 means success.
    return sf_seek(m_source->sound, 0, SEEK_SET) == 0;
}

} // namespace port
