/*
 * Decodes Ogg Vorbis to interleaved 16-bit samples with stb_vorbis. Open creates the stb_vorbis
 * handle, copies the stream's format and length into the decoder and leaves it at the first frame;
 * the decoder then owns the handle until its destructor closes it. An open failure is logged with
 * the library's own error number, while the caller gets kAudioDecoderBadHeader.
 */
#include "port/audio/VorbisDecoder.h"

#include "port/core/PlatformLog.h"

#include <climits>
#include <string>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace port {

std::unique_ptr<VorbisDecoder> VorbisDecoder::Open(const std::string& path, long* error)
{
    int vorbisError = 0;
    stb_vorbis* vorbis = stb_vorbis_open_filename(path.c_str(), &vorbisError, nullptr);
    if (!vorbis) {
        PlatformLog::Write(("VorbisDecoder : [" + path + "] open failed, stb_vorbis error " +
                            std::to_string(vorbisError)).c_str());
        *error = kAudioDecoderBadHeader;
        return nullptr;
    }
    std::unique_ptr<VorbisDecoder> decoder(new VorbisDecoder());
    decoder->m_vorbis = vorbis;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    decoder->m_channels = info.channels;
    decoder->m_sampleRate = static_cast<int>(info.sample_rate);
    decoder->m_lengthFrames = stb_vorbis_stream_length_in_samples(vorbis);
    // Makes reading begin at the first frame, wherever the length query left the stream.
    decoder->Rewind();
    *error = kAudioDecoderNoError;
    return decoder;
}

VorbisDecoder::~VorbisDecoder() { stb_vorbis_close(m_vorbis); }

long VorbisDecoder::ReadFrames(int16_t* out, long frames)
{
    if (frames <= 0 || m_channels < 1)
        return 0;
    // The library counts samples in an int, so the request is cut to what fits: for stereo at most
    // 1,073,741,823 frames.
    const long limit = INT_MAX / m_channels;
    const int shorts = static_cast<int>((frames < limit ? frames : limit) * m_channels);
    long total = 0;
    while (total * m_channels < shorts) {
        // Takes the room left in samples but returns frames per channel, hence the factor
        // m_channels on both the pointer and the size.
        const int got = stb_vorbis_get_samples_short_interleaved(m_vorbis, m_channels, out + total * m_channels,
                                                                 shorts - static_cast<int>(total * m_channels));
        if (got <= 0)
            break;
        total += got;
    }
    return total;
}

bool VorbisDecoder::Rewind() { return stb_vorbis_seek_start(m_vorbis) != 0; }

} // namespace port
