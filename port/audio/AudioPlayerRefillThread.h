#pragma once
// The one thread that keeps every audio player's queue topped up, about every 20 ms.
// It skips its steps while the device is suspended. Players add themselves when made and
// remove themselves when destroyed; removal waits for a step in progress.

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace port {

class AudioPlayer;

class AudioPlayerRefillThread {
  public:
    static AudioPlayerRefillThread& Instance();
    ~AudioPlayerRefillThread();

    void Add(AudioPlayer* player);
    void Remove(AudioPlayer* player);

  private:
    AudioPlayerRefillThread();
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<AudioPlayer*> m_players;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace port
