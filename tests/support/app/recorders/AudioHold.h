#pragma once
// Holds the audio device's mixing while alive: a sound that starts stays playing however long
// the frames take on a busy machine, so a test can count what played without racing the
// one-second test tones.

#include <AL/alc.h>

namespace testsupport {

class AudioHold {
  public:
    AudioHold();
    ~AudioHold();
    AudioHold(const AudioHold&) = delete;
    AudioHold& operator=(const AudioHold&) = delete;

    // False when the device cannot be held (no current context, or no pause extension).
    bool IsHeld() const { return m_device != nullptr; }

  private:
    ALCdevice* m_device = nullptr;
};

} // namespace testsupport
