#pragma once
// The audio player: one streamed sound file on the shared OpenAL context, with one source
// and 4 queued buffers of about 0.25 s that the refill thread tops up from an incremental
// decoder (music is never decoded whole). Supports loop counts (-1 forever, n = n extra
// plays), delayed starts on the device clock, stop with rewind, and a volume.
// Contract: callable from one thread at a time besides the refill thread; every method
// takes the player's lock. The device must be open before a player is created.

#include <AL/al.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace port {

class AudioDecoder;

class AudioPlayer {
  public:
    static constexpr int kBufferCount = 4;

    // Null when the device is not open or AudioDecoder refuses the file (one log line).
    static std::unique_ptr<AudioPlayer> Create(const std::string& path);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Fills and queues the buffers so that a play starts at once.
    void PrepareToPlay();
    // Plays now; a player that is already playing continues.
    void Play();
    // Plays from the given device time (AudioDevice::CurrentTime).
    void PlayAtTime(double deviceTime);
    // Stops, unqueues the buffers and rewinds to time 0.
    void Stop();

    void SetNumberOfLoops(int loops);
    int NumberOfLoops() const;
    // Clamped to 0..1.
    void SetVolume(double volume);
    double Volume() const;

    bool IsPlaying() const;
    double CurrentTime() const;

    // One step of the refill thread: starts a delayed play when due, refills processed
    // buffers, restarts after an underrun and notices the end.
    void Refill();

  private:
    AudioPlayer(std::unique_ptr<AudioDecoder> decoder, const std::string& path);
    void PrepareLocked();
    void StartLocked(double deviceTime);
    void ResetLocked();
    // Decodes the next block into `buffer`; false when nothing is left to play.
    bool FillLocked(ALuint buffer);

    mutable std::mutex m_mutex;
    std::unique_ptr<AudioDecoder> m_decoder;
    std::string m_path;
    ALuint m_source = 0;
    ALuint m_buffers[kBufferCount] = {};
    int64_t m_bufferFrames[kBufferCount] = {};
    ALenum m_format = 0;
    long m_framesPerBuffer = 0;
    std::vector<int16_t> m_scratch;
    int m_numberOfLoops = 0;
    int m_loopsLeft = 0;
    double m_volume = 1.0;
    double m_startTime = 0.0;
    int64_t m_framesConsumed = 0;
    bool m_prepared = false;
    bool m_playing = false;
    bool m_started = false;
    bool m_atEnd = false;
    bool m_readFailed = false;
};

} // namespace port
