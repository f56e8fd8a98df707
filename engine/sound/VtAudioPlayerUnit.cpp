/*
 * Plays one file through a player borrowed from table 0. Play prepares the player, stores the loop
 * settings and starts it; the table stays the owner, so the unit drops its pointer whenever it
 * releases the entry.
 */
#include "engine/sound/VtAudioPlayerUnit.h"

#include "engine/platform/system/VtMemory.h"
#include "engine/sound/VtAudioPlayerTable.h"
#include "port/audio/AudioDevice.h"
#include "port/audio/AudioPlayer.h"

#include <cstdlib>
#include <cstring>

VtAudioPlayerUnit::~VtAudioPlayerUnit()
{
    Release();
}

void VtAudioPlayerUnit::Prepare(const char* name)
{
    if (!m_player) {
        m_player = VtAudioPlayerTable_LoadFrom(name, 0);
        // The name is kept even when no player came back, and the next Prepare tries the load
        // again.
        if (!m_fileName && name) {
            m_fileName = static_cast<char*>(VtMemory_Alloc(std::strlen(name) + 1));
            std::strcpy(m_fileName, name);
        }
    }
    if (m_player)
        m_player->PrepareToPlay();
}

void VtAudioPlayerUnit::Play(const char* name, int loops, int endless)
{
    Prepare(name);
    m_loopCount = loops;
    m_endless = endless;
    m_startDelay = 0.0;
    Start();
}

void VtAudioPlayerUnit::Start()
{
    if (!m_player)
        return;
    // Only an `endless` of exactly 1 loops for ever; `loops` 2 otherwise gives three plays.
    m_player->SetNumberOfLoops(m_endless == 1 ? -1 : m_loopCount);
    if (m_startDelay > 0.0)
        m_player->PlayAtTime(port::AudioDevice::CurrentTime() + m_startDelay);
    else
        m_player->Play();
}

void VtAudioPlayerUnit::Stop()
{
    if (m_player)
        m_player->Stop();
}

void VtAudioPlayerUnit::Release()
{
    // Forced, so a kept entry is released too. The name is the key here and must be freed
    // afterwards.
    if (m_fileName)
        VtAudioPlayerTable_Release(m_fileName, 0, true);
    m_player = nullptr;
    std::free(m_fileName);
    m_fileName = nullptr;
}

void VtAudioPlayerUnit::SetVolume(double masterVolume, double volume)
{
    m_masterVolume = masterVolume;
    m_volume = volume;
    if (m_player)
        m_player->SetVolume(masterVolume * volume);
}
