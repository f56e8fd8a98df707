/*
 * Runs one background thread that calls Refill on each registered player, then sleeps about 20 ms.
 * The mutex is held for a whole pass and released only while waiting, so Remove returns once no
 * pass can still be using the player. For the same reason Refill must not call Add or Remove.
 */
#include "port/audio/AudioPlayerRefillThread.h"

#include "port/audio/AudioDevice.h"
#include "port/audio/AudioPlayer.h"

#include <algorithm>

#include <chrono>

namespace port {

// AudioPlayer::Create reaches AudioDevice first, and statics are destroyed in reverse order, so
// this thread is joined before the device closes.
AudioPlayerRefillThread& AudioPlayerRefillThread::Instance()
{
    static AudioPlayerRefillThread thread;
    return thread;
}

AudioPlayerRefillThread::AudioPlayerRefillThread() : m_thread([this] { Run(); }) {}

AudioPlayerRefillThread::~AudioPlayerRefillThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void AudioPlayerRefillThread::Add(AudioPlayer* player)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_players.push_back(player);
}

void AudioPlayerRefillThread::Remove(AudioPlayer* player)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_players.erase(std::remove(m_players.begin(), m_players.end(), player), m_players.end());
}

void AudioPlayerRefillThread::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        if (!AudioDevice::Instance().IsSuspended()) {
            for (AudioPlayer* player : m_players)
                player->Refill();
        }
        m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stop; });
    }
}

} // namespace port
