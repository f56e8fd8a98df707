#pragma once
// Reads a sound file as interleaved signed 16-bit frames in native byte order, a block at
// a time, through libsndfile: WAV of any PCM depth or float, AIFF, CAF, FLAC and Ogg
// Vorbis, recognised by content. The format is checked before a decoder is handed out:
// 1 or 2 channels, 8,000-192,000 Hz, and a declared length that fits the setting
// "sound_max_decoded_bytes" of 16-bit PCM (64 MiB by default), so a caller may size a
// buffer from LengthFrames().
// Contract: one decoder per thread at a time; nothing is logged here (callers log their own
// line from the error number); reads never go past the end of the file, and a stream that
// holds fewer frames than it declares simply ends early.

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
    // No channels, or a sample rate outside 8,000-192,000 Hz.
    kAudioDecoderBadFormat = 7,
    kAudioDecoderTooManyChannels = 8,
    // The declared length decodes to more than "sound_max_decoded_bytes".
    kAudioDecoderTooLong = 9,
};

class AudioDecoder {
  public:
    static constexpr int kMinSampleRate = 8000;
    static constexpr int kMaxSampleRate = 192000;
    static constexpr long long kDefaultMaxDecodedBytes = 64LL * 1024 * 1024;

    // Null when the file cannot be read, is no sound file or fails the checks above;
    // `error` tells why.
    static std::unique_ptr<AudioDecoder> Open(const std::string& path, long* error);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    int Channels() const { return m_channels; }
    int SampleRate() const { return m_sampleRate; }
    // Frames the file declares; at least 1.
    int64_t LengthFrames() const { return m_lengthFrames; }

    // Reads up to `frames` frames into `out` (frames x channels samples). Returns the frames
    // read, 0 at the end, -1 when the stream cannot be decoded.
    long ReadFrames(int16_t* out, long frames);
    // Back to the first frame; false when the file cannot be read again.
    bool Rewind();

  private:
    struct Source;
    explicit AudioDecoder(std::unique_ptr<Source> source);
    long CheckFormat() const;
    long ReadFloatFrames(int16_t* out, long frames);

    std::unique_ptr<Source> m_source;
    int m_channels = 0;
    int m_sampleRate = 0;
    int64_t m_lengthFrames = 0;
};

} // namespace port
