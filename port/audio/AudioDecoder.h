#pragma once
// Reads a sound file as interleaved signed 16-bit frames in native byte order, a block at
// a time. The decoder is chosen by content: RIFF/WAVE goes to the WAV reader, OggS to
// stb_vorbis; anything else does not open.
// Contract: one decoder per thread at a time; reads never go past the end of the file and
// a failed read returns -1 instead of crashing.

#include <cstdint>
#include <memory>
#include <string>

namespace port {

// Error numbers of a failed open or read.
enum AudioDecoderError : long {
    kAudioDecoderNoError = 0,
    kAudioDecoderCannotOpen = 1,
    kAudioDecoderUnknownContainer = 2,
    kAudioDecoderBadHeader = 3,
    kAudioDecoderUnsupportedEncoding = 4,
    kAudioDecoderReadFailed = 5,
    kAudioDecoderNoFrames = 6,
};

class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;

    // Null when the file cannot be read or is no WAV or Ogg Vorbis file; `error` tells why.
    static std::unique_ptr<AudioDecoder> Open(const std::string& path, long* error);

    int Channels() const { return m_channels; }
    int SampleRate() const { return m_sampleRate; }
    // Frames in the file; 0 when it holds none.
    int64_t LengthFrames() const { return m_lengthFrames; }

    // Reads up to `frames` frames into `out` (frames x channels samples). Returns the frames
    // read, 0 at the end, -1 on a read error.
    virtual long ReadFrames(int16_t* out, long frames) = 0;
    // Back to the first frame; false when the file cannot be read again.
    virtual bool Rewind() = 0;

protected:
    int m_channels = 0;
    int m_sampleRate = 0;
    int64_t m_lengthFrames = 0;
};

} // namespace port
