/*
 * Plays sounds by number from a table built out of one group of an XML list. LoadSoundGroup
 * replaces the table; PlaySound then sends music and long sounds to the audio player manager and
 * the other types to OpenAL units, loaded on first use. Both are addressed by file name, so ids
 * that name the same file share one unit or player. m_currentBGM remembers the last music asked
 * for, which the BGM methods stop or start again.
 */
#include "game/foundation/resources/SoundManager.h"

#include "engine/platform/files/VtFile.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtXmlText.h"
#include "engine/sound/VtAudioPlayerManager.h"
#include "engine/sound/VtOpenAL.h"
#include "engine/sound/VtOpenALUnit.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/player/UserOptions.h"
#include "game/foundation/resources/SoundResource.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kListName[] = "soundresourcelist_iOS.xml";
constexpr char kDownloadedListName[] = "bin/soundresourcelist_iOS.xml";

// These values are compared with the list's SR_TYPE numbers, so they must stay in step with the
// XML.
enum SoundType { kMusic = 0, kMultiEffect = 1, kLoopingEffect = 2, kLongSound = 3 };

bool MusicOn()
{
    return UserDataManager::GetInstance()->GetOptions()->musicOn != 0;
}
bool EffectsOn()
{
    return UserDataManager::GetInstance()->GetOptions()->effectSoundsOn != 0;
}

// The downloaded list in the save folder, else the bundle's; empty when neither exists.
std::string ReadListText()
{
    VtFile* file = VtFile::GetInstance();
    const char* saveFolder = UserDataManager::GetInstance()->GetSaveFolderPath();
    // The bundle's list is the default; folder and name are switched together, because the
    // downloaded list lies in a "bin" subfolder.
    const char* folder = file->GetBundlePath();
    const char* name = kListName;
    if (saveFolder && *saveFolder && file->File_Exist(saveFolder, kDownloadedListName)) {
        folder = saveFolder;
        name = kDownloadedListName;
    }
    const long size = file->File_GetSize(folder, name);
    void* bytes = size > 0 ? file->File_Load(folder, name, 0, size) : nullptr;
    if (!bytes) {
        VtDebug_Log("SoundManager : sound list [%s] not found", kListName);
        return std::string();
    }
    // The size is passed explicitly, so the loaded bytes need no terminating zero.
    std::string text(static_cast<const char*>(bytes), static_cast<size_t>(size));
    std::free(bytes);
    return text;
}

SoundResource* MakeResource(const TiXmlElement* element, int id)
{
    const char* finder = element->Attribute("FINDER");
    const char* fileName = element->Attribute("SR_FILE_NAME");
    int type = 0;
    int multi = 0;
    // The checks stop at the first one that fails: without FINDER neither number is read, both
    // stay 0 and the sound counts as music. An incomplete element is only logged; a missing or
    // empty file name is what drops it.
    const bool complete = finder && fileName && element->QueryIntAttribute("SR_TYPE", &type) == TIXML_SUCCESS &&
                          element->QueryIntAttribute("SR_MULTI", &multi) == TIXML_SUCCESS;
    if (!complete)
        VtDebug_Log("SoundManager : SOUND_RESOURCE [ %d ] lacks an attribute", id);
    if (!fileName || !*fileName)
        return nullptr;
    auto* sound = new SoundResource();
    sound->fileName = fileName;
    // Only the low eight bits of each number are kept, so an SR_MULTI of 260 would become 4.
    sound->type = static_cast<uint8_t>(type);
    sound->multi = static_cast<uint8_t>(multi);
    sound->streamed = sound->type == kMusic || sound->type == kLongSound;
    const std::string kind = finder ? finder : "";
    sound->gameEffect = kind.find("effect_game") != std::string::npos;
    // A FINDER text containing both markers counts as a game effect only.
    sound->lobbyEffect = !sound->gameEffect && kind.find("effect_lobby") != std::string::npos;
    return sound;
}

SoundManager* g_instance = nullptr;

} // namespace

SoundManager* SoundManager::GetInstance()
{
    if (!g_instance)
        g_instance = new SoundManager();
    return g_instance;
}

void SoundManager::DeleteInstance()
{
    delete g_instance;
    // Resetting the pointer lets a later GetInstance create a fresh manager.
    g_instance = nullptr;
}

SoundManager::SoundManager() : m_openAL(VtOpenAL::GetInstance()) {}

SoundManager::~SoundManager()
{
    // Releasing walks the table and needs its file names, so it has to come before the table is
    // emptied.
    ReleaseAll();
    ClearTable();
}

const SoundResource* SoundManager::GetResource(int id) const
{
    const auto found = m_sounds.find(id);
    return found == m_sounds.end() ? nullptr : found->second;
}

void SoundManager::LoadSoundGroup(const char* groupName)
{
    // The old group is released while its entries still exist. m_currentBGM is not reset, so its
    // number afterwards refers to the new group's entry.
    ReleaseAll();
    ClearTable();
    ReadList(groupName);
    ReleaseStreams();
}

void SoundManager::ClearTable()
{
    for (auto& entry : m_sounds)
        delete entry.second;
    m_sounds.clear();
}

void SoundManager::ReadList(const char* groupName)
{
    const std::string text = ReadListText();
    // The table was emptied beforehand, so from here on each early return leaves no sounds, and
    // playing any id then fails.
    if (text.empty() || !groupName)
        return;
    TiXmlDocument document;
    VtXmlText_Parse(&document, text);
    if (document.Error()) {
        VtDebug_Log("SoundManager : sound list does not parse, row %d column %d : %s", document.ErrorRow(),
                    document.ErrorCol(), document.ErrorDesc());
        return;
    }
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* group =
        root && std::strcmp(root->Value(), "RESOURCES") == 0 ? root->FirstChildElement(groupName) : nullptr;
    if (!group)
        return;
    int id = 0;
    // An id is the element's position in the group, and the count also advances past dropped
    // elements: if the second of three has no file name, the ids are 0 and 2. Reordering the list
    // therefore renumbers the sounds.
    for (const TiXmlElement* element = group->FirstChildElement("SOUND_RESOURCE"); element;
         element = element->NextSiblingElement("SOUND_RESOURCE"), ++id) {
        if (SoundResource* sound = MakeResource(element, id))
            m_sounds[id] = sound;
    }
}

bool SoundManager::LoadSound(int id)
{
    const auto found = m_sounds.find(id);
    if (found == m_sounds.end())
        return false;
    SoundResource* sound = found->second;
    if (sound->IsLoaded())
        return true;
    if (sound->fileName.empty()) {
        VtDebug_Log("SoundManager ERROR !! SoundManager::LoadSound FilName NULL");
        return false;
    }
    // Nothing is loaded for streamed sounds; PlayStreamed fetches their player at the first play.
    if (sound->streamed)
        return true;
    VtOpenALUnit* unit = m_openAL->Load(sound->fileName.c_str());
    if (!unit) {
        VtDebug_Log("SoundManager ERROR !! SoundManager::LoadSound : [ %s ]", sound->fileName.c_str());
        return false;
    }
    sound->effect = unit;
    // The source count is only ever raised, since another id may share the unit: a multi of 4
    // lifts 1 source to 4 but leaves 6 as they are.
    if (sound->type == kMultiEffect && unit->SourceCount_Get() < sound->multi)
        unit->SourceCount_Set(sound->multi);
    else if (sound->type == kLoopingEffect)
        unit->Loop_Set(true);
    return true;
}

bool SoundManager::PlaySound(int id)
{
    const auto found = m_sounds.find(id);
    if (found == m_sounds.end()) {
        VtDebug_Log("SoundManager ERROR PlaySound [ %d ]", id);
        return false;
    }
    SoundResource* sound = found->second;
    if (sound->fileName.empty()) {
        VtDebug_Log("SoundManager ERROR !! SoundManager::PlaySound FilName NULL");
        return false;
    }
    if (sound->type == kMusic) {
        // Recorded even while music is switched off, so that PlayCurrentBGM can start the right
        // piece once it is on again.
        m_currentBGM = id;
        // A muted sound reports true, here and for effects below; false stands for a failure, not
        // for silence.
        return !MusicOn() || PlayStreamed(sound, 1);
    }
    if (!EffectsOn())
        return true;
    // Long sounds are streamed like music, but they obey the effects switch and do not change
    // m_currentBGM.
    if (sound->type == kLongSound)
        return PlayStreamed(sound, 0);
    if (!sound->IsLoaded() && !LoadSound(id))
        return false;
    m_openAL->Play(sound->fileName.c_str());
    return true;
}

bool SoundManager::PlayStreamed(SoundResource* sound, int endless)
{
    VtAudioPlayerManager* players = VtAudioPlayerManager::GetInstance();
    // The player is fetched once and kept in the resource, while playback itself goes by file
    // name. The callers pass endless as 1 for music and 0 for long sounds.
    if (!sound->player)
        sound->player = players->Unit_Get(sound->fileName.c_str());
    if (!sound->player)
        return false;
    players->Play(sound->fileName.c_str(), 0, endless);
    return true;
}

bool SoundManager::PlayCurrentBGM()
{
    // After StopBGM the id is -1, which is never in the table as ids start at 0, so this logs an
    // error and returns false.
    return PlaySound(m_currentBGM);
}

void SoundManager::StopSound(int id)
{
    const auto found = m_sounds.find(id);
    if (found == m_sounds.end() || !found->second->IsLoaded())
        return;
    const SoundResource* sound = found->second;
    if (sound->streamed)
        VtAudioPlayerManager::GetInstance()->Stop(sound->fileName.c_str());
    else
        m_openAL->Stop(sound->fileName.c_str());
}

void SoundManager::StopBGM()
{
    // The sound has to be stopped before its id is forgotten.
    StopSound(m_currentBGM);
    m_currentBGM = -1;
}

void SoundManager::StopAllSounds()
{
    for (const auto& entry : m_sounds)
        StopSound(entry.first);
}

void SoundManager::UnloadSound(int id)
{
    const auto found = m_sounds.find(id);
    if (found == m_sounds.end() || !found->second->IsLoaded())
        return;
    const SoundResource* sound = found->second;
    const char* name = sound->fileName.c_str();
    if (sound->streamed) {
        // Each branch stops the sound before giving up its player or unit.
        VtAudioPlayerManager::GetInstance()->Stop(name);
        VtAudioPlayerManager::GetInstance()->Delete(name);
    } else {
        m_openAL->Stop(name);
        m_openAL->Unload(name);
    }
    // Every id listed with the same file shared the unit just released.
    for (auto& entry : m_sounds) {
        // The sound being unloaded matches as well, so its own pointers are cleared in this loop
        // too.
        if (entry.second->fileName == sound->fileName) {
            entry.second->effect = nullptr;
            entry.second->player = nullptr;
        }
    }
}

void SoundManager::ReleaseStreams()
{
    // The id is kept, unlike in StopBGM, so PlayCurrentBGM can start the music again with a newly
    // fetched player. Effects stay loaded.
    StopSound(m_currentBGM);
    for (const auto& entry : m_sounds) {
        // UnloadSound changes pointers inside the entries but never adds or removes one, so
        // calling it while walking the table is valid.
        if (entry.second->streamed)
            UnloadSound(entry.first);
    }
}

void SoundManager::ReleaseAll()
{
    StopAllSounds();
    for (const auto& entry : m_sounds)
        UnloadSound(entry.first);
    // Comes last, when the table's entries no longer point to any unit.
    m_openAL->UnloadAll();
}
