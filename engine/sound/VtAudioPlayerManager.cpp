/*
 * Keeps one player unit per file name and creates it on first use. Play and Stop reach their unit
 * through Unit_Get, while Delete does its own search because it must remove the entry at the
 * list's cursor. The manager deletes the units itself, so removing an entry and deleting its unit
 * go together.
 */
#include "engine/sound/VtAudioPlayerManager.h"

#include "engine/platform/system/VtLinkedListTemplateP.h"
#include "engine/sound/VtAudioPlayerUnit.h"
#include "port/audio/Vibration.h"

#include <cstring>

namespace {

VtAudioPlayerManager* g_audioPlayerManager = nullptr;

} // namespace

VtAudioPlayerManager* VtAudioPlayerManager::GetInstance()
{
    if (!g_audioPlayerManager)
        g_audioPlayerManager = new VtAudioPlayerManager();
    return g_audioPlayerManager;
}

void VtAudioPlayerManager::DeleteInstance()
{
    delete g_audioPlayerManager;
    // Reset so that the next GetInstance builds a new manager instead of returning the deleted
    // one.
    g_audioPlayerManager = nullptr;
}

VtAudioPlayerManager::VtAudioPlayerManager() : m_units(new VtLinkedListTemplateP<VtAudioPlayerUnit>(1, false)) {}

VtAudioPlayerManager::~VtAudioPlayerManager()
{
    m_units->Lock();
    while (m_units->GetCount() > 0) {
        delete m_units->GetAt(0);
        m_units->RemoveAt(0);
    }
    m_units->Unlock();
    delete m_units;
}

VtAudioPlayerUnit* VtAudioPlayerManager::Find(const char* name)
{
    if (!name)
        return nullptr;
    VtAudioPlayerUnit* found = nullptr;
    m_units->Lock();
    // The match ends the loop through its condition rather than a return, so Unlock is reached on
    // every path.
    for (; !m_units->IsEnd() && !found; m_units->Next()) {
        const char* unitName = m_units->Current()->FileName_Get();
        if (unitName && std::strcmp(unitName, name) == 0)
            found = m_units->Current();
    }
    m_units->Unlock();
    return found;
}

VtAudioPlayerUnit* VtAudioPlayerManager::Unit_Get(const char* name)
{
    if (VtAudioPlayerUnit* unit = Find(name))
        return unit;
    if (!name)
        return nullptr;
    auto* unit = new VtAudioPlayerUnit();
    m_units->Insert(0, unit);
    unit->Prepare(name);
    // A new unit starts at the current master volume; a unit that was found above is returned
    // unchanged.
    unit->SetVolume(m_masterVolume, 1.0);
    return unit;
}

void VtAudioPlayerManager::Play(const char* name, int loops, int endless)
{
    if (VtAudioPlayerUnit* unit = Unit_Get(name))
        unit->Play(name, loops, endless);
}

void VtAudioPlayerManager::Stop(const char* name)
{
    // A name that has no unit yet gets one here too, since Unit_Get creates it.
    if (VtAudioPlayerUnit* unit = Unit_Get(name))
        unit->Stop();
}

void VtAudioPlayerManager::Delete(const char* name)
{
    if (!name)
        return;
    m_units->Lock();
    for (; !m_units->IsEnd(); m_units->Next()) {
        VtAudioPlayerUnit* unit = m_units->Current();
        const char* unitName = unit->FileName_Get();
        if (unitName && std::strcmp(unitName, name) == 0) {
            // The entry is unlinked before the unit is deleted, so the list does not hold a
            // pointer to a destroyed unit.
            m_units->RemoveCurrent();
            delete unit;
            // One match is enough, as Unit_Get adds a unit only when the name was not found.
            // Leaving now also avoids moving the cursor on from a removed entry.
            break;
        }
    }
    m_units->Unlock();
}

void VtAudioPlayerManager::Vibrate()
{
    port::Vibration::Play();
}

int VtAudioPlayerManager::UnitCount_Get() const
{
    return m_units->GetCount();
}
