/*
 * Streams a sound file through one OpenAL source by cycling a small set of buffers between the
 * decoder and the source's queue. Preparing fills and queues the buffers, starting plays the
 * source, and Refill, called from the refill thread, takes back played buffers, counts their
 * frames and fills them again until FillLocked has nothing left. Methods ending in Locked expect
 * m_mutex to be held by the caller. The refill thread takes its own mutex first and the player's
 * second, so code holding m_mutex must not call Add or Remove.
 */
#include "port/audio/AudioPlayer.h"

#include "port/audio/AudioDecoder.h"
#include "port/audio/AudioDevice.h"
#include "port/audio/AudioPlayerRefillThread.h"
#include "port/core/PlatformLog.h"

#include <algorithm>

namespace port {

std::unique_ptr<AudioPlayer> AudioPlayer::Create(const std::string& path)
{
    if (!AudioDevice::Instance().IsOpen())
        return nullptr;
    long error = kAudioDecoderNoError;
    std::unique_ptr<AudioDecoder> decoder = AudioDecoder::Open(path, &error);
    if (!decoder) {
        PlatformLog::Write(("AudioPlayer : [" + path + "] cannot be decoded, error " + std::to_string(error)).c_str());
        return nullptr;
    }
    std::unique_ptr<AudioPlayer> player(new AudioPlayer(std::move(decoder), path));
    // Added only once fully constructed, since the refill thread may call Refill straight away.
    AudioPlayerRefillThread::Instance().Add(player.get());
    return player;
}

AudioPlayer::AudioPlayer(std::unique_ptr<AudioDecoder> decoder, const std::string& path)
    : m_decoder(std::move(decoder)), m_path(path)
{
    m_format = m_decoder->Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // A quarter of a second: 44,100 Hz gives 11,025 frames. m_scratch holds exactly one such block
    // for all channels.
    m_framesPerBuffer = std::max(1, m_decoder->SampleRate() / 4);
    m_scratch.resize(static_cast<size_t>(m_framesPerBuffer) * m_decoder->Channels());
    alGenSources(1, &m_source);
    alGenBuffers(kBufferCount, m_buffers);
}

AudioPlayer::~AudioPlayer()
{
    // Waits for a refill pass in progress, after which no other thread touches this player. The
    // source then lets go of its buffers before they are deleted, because OpenAL refuses to delete
    // a buffer that is still attached.
    AudioPlayerRefillThread::Instance().Remove(this);
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    alDeleteSources(1, &m_source);
    alDeleteBuffers(kBufferCount, m_buffers);
}

void AudioPlayer::PrepareToPlay()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    PrepareLocked();
}

void AudioPlayer::PrepareLocked()
{
    if (m_prepared)
        return;
    m_prepared = true;
    // Set before the filling below, which may already use up loops when the file is shorter than
    // the queue.
    m_loopsLeft = m_numberOfLoops;
    for (int i = 0; i < kBufferCount; ++i) {
        // A buffer that gets no frames stays out of the queue, so a short file queues fewer than
        // kBufferCount.
        if (FillLocked(m_buffers[i]))
            alSourceQueueBuffers(m_source, 1, &m_buffers[i]);
    }
}

void AudioPlayer::Play()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    StartLocked(0.0);
}

void AudioPlayer::PlayAtTime(double deviceTime)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    StartLocked(deviceTime);
}

void AudioPlayer::StartLocked(double deviceTime)
{
    if (m_playing)
        return;
    PrepareLocked();
    m_playing = true;
    m_startTime = deviceTime;
    // A time already reached plays at once. Otherwise m_playing is true while m_started stays
    // false, and Refill starts the source when the time comes; IsPlaying reports true during that
    // wait.
    m_started = deviceTime <= AudioDevice::CurrentTime();
    if (m_started)
        alSourcePlay(m_source);
}

void AudioPlayer::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ResetLocked();
}

// Back to a stopped, unprepared player at time 0.
void AudioPlayer::ResetLocked()
{
    alSourceStop(m_source);
    // Detaches the whole queue, which OpenAL allows only on a source that is not playing, hence
    // the stop first.
    alSourcei(m_source, AL_BUFFER, 0);
    m_decoder->Rewind();
    m_framesConsumed = 0;
    m_prepared = false;
    m_playing = false;
    m_started = false;
    m_atEnd = false;
}

void AudioPlayer::SetNumberOfLoops(int loops)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_numberOfLoops = loops;
    // Governs what FillLocked decodes from now on; audio already queued plays as it is.
    m_loopsLeft = loops;
    // A prefill that reached the end with no loops left may go on now.
    if (!m_readFailed && loops != 0)
        m_atEnd = false;
}

int AudioPlayer::NumberOfLoops() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_numberOfLoops;
}

void AudioPlayer::SetVolume(double volume)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_volume = std::clamp(volume, 0.0, 1.0);
    alSourcef(m_source, AL_GAIN, static_cast<ALfloat>(m_volume));
}

double AudioPlayer::Volume() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_volume;
}

bool AudioPlayer::IsPlaying() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_playing;
}

double AudioPlayer::CurrentTime() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int64_t length = m_decoder->LengthFrames();
    if (!m_prepared || length <= 0)
        return 0.0;
    ALint offset = 0;
    alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
    // The offset counts from the start of the oldest buffer still queued, so adding the frames of
    // unqueued buffers gives the total played. The remainder drops finished loops: with 441,000
    // frames at 44,100 Hz, a total of 463,050 gives 22,050 frames, or 0.5 s.
    return static_cast<double>((m_framesConsumed + offset) % length) / m_decoder->SampleRate();
}

void AudioPlayer::Refill()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_playing)
        return;
    if (!m_started) {
        if (AudioDevice::CurrentTime() < m_startTime)
            return;
        m_started = true;
        alSourcePlay(m_source);
    }
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        const int index = static_cast<int>(std::find(m_buffers, m_buffers + kBufferCount, buffer) - m_buffers);
        // Has to come before FillLocked, which overwrites this buffer's frame count with that of
        // its new content.
        if (index < kBufferCount)
            m_framesConsumed += m_bufferFrames[index];
        if (FillLocked(buffer))
            alSourceQueueBuffers(m_source, 1, &buffer);
    }
    ALint state = AL_STOPPED;
    ALint queued = 0;
    // Asked after the refill, so a source that is not playing but has queued buffers ran dry,
    // while an empty queue means the sound is over.
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    if (state == AL_PLAYING)
        return;
    if (queued > 0)
        alSourcePlay(m_source); // the refill fell behind; go on
    else
        ResetLocked(); // played to the end
}

// Fills one block, crossing loop points inside it so that loops join without a gap. With 10,000
// frames at 44,100 Hz and one extra loop, the first buffer takes 10,000 frames, rewinds and takes
// 1,025 more; the second takes the remaining 8,975 and sets m_atEnd. Frames decoded before an end
// or an error are still queued.
bool AudioPlayer::FillLocked(ALuint buffer)
{
    long filled = 0;
    bool rewound = false;
    const int channels = m_decoder->Channels();
    while (!m_atEnd && filled < m_framesPerBuffer) {
        const long got = m_decoder->ReadFrames(m_scratch.data() + filled * channels, m_framesPerBuffer - filled);
        if (got > 0) {
            filled += got;
            // Cleared only when frames arrive. A read that gives nothing straight after a rewind
            // ends the stream, or an endless loop over a stream without frames would spin here
            // forever.
            rewound = false;
        } else if (got < 0 || m_loopsLeft == 0 || rewound) {
            // Remembered so that SetNumberOfLoops does not reopen a stream that failed to decode.
            m_readFailed = m_readFailed || got < 0;
            m_atEnd = true;
        } else {
            // A negative count is left alone and so loops without end.
            if (m_loopsLeft > 0)
                --m_loopsLeft;
            rewound = m_decoder->Rewind();
            m_atEnd = !rewound;
        }
    }
    const int index = static_cast<int>(std::find(m_buffers, m_buffers + kBufferCount, buffer) - m_buffers);
    if (index < kBufferCount)
        m_bufferFrames[index] = filled;
    if (filled == 0)
        return false;
    alBufferData(buffer, m_format, m_scratch.data(), static_cast<ALsizei>(filled * channels * sizeof(int16_t)),
                 m_decoder->SampleRate());
    return true;
}

} // namespace port
