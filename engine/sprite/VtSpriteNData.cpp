/*
 * Loads a sprite set, hands out its records by index and swaps symbols on its layers. Load tries
 * the pack, then picks the binary or text reader by extension; the readers fill the lists directly
 * as friends. Layers, slots and steps hold raw pointers into those lists, so the lists are cleared
 * together. Layers belong to frames, and several steps may share a frame, so a swap shows wherever
 * that frame is used. After a swap the layer's quad is rebuilt, because its vertices were made for
 * the old symbol.
 */
#include "engine/sprite/VtSpriteNData.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/files/VtSafePath.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/sprite/BuildQuad.h"
#include "engine/sprite/VtSpriteNBinaryReader.h"
#include "engine/sprite/VtSpriteNPack.h"
#include "engine/sprite/VtSpriteNTextReader.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/PNGManager.h"

#include <cstdlib>

namespace {

// Shared lookup behind the getters. The signed size comparison lets a negative index fail the
// range test instead of wrapping to a huge value.
template <typename T> T* At(const std::vector<std::unique_ptr<T>>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
}

// Text after the last dot: "a.b.vt" gives "vt", while a name without a dot gives an empty string,
// which matches no reader in Load.
std::string Extension(const char* fileName)
{
    const std::string name(fileName);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// The whole file, or false; the caller frees the bytes.
bool LoadWhole(const char* folder, const char* name, void** bytes, long* size)
{
    VtFile* file = VtFile::GetInstance();
    *size = file->File_GetSize(folder, name);
    *bytes = file->File_Load(folder, name, 0, *size);
    // Only a null pointer counts as failure here; a file too short to hold the tag is turned down
    // by the binary reader.
    return *bytes != nullptr;
}

} // namespace

VtSpriteNData::VtSpriteNData() = default;

// Frees the records but does not touch the PNG cache; sheets are given back only through
// Release(true), which must run first.
VtSpriteNData::~VtSpriteNData() = default;

bool VtSpriteNData::Load(const char* fileName)
{
    if (!fileName)
        return false;
    m_fileName = fileName;
    // The name is stored before this check, so GetFileName returns it even for a refused or failed
    // load.
    if (!VtSafePath::IsAcceptable(fileName, true)) {
        VtDebug_Log("VtSpriteNData : refused file name [%s]", fileName);
        return false;
    }
    // A pack entry wins whatever its extension. The extension matters only for the fallback, where
    // mixed case such as "Vt" matches neither reader.
    bool loaded = LoadFromPack(fileName);
    if (!loaded) {
        const std::string extension = Extension(fileName);
        if (extension == "qlm" || extension == "QLM")
            loaded = LoadTextFile(fileName);
        else if (extension == "vt" || extension == "VT")
            loaded = LoadBinaryFile(fileName);
    }
    m_loaded = loaded;
    return loaded;
}

bool VtSpriteNData::LoadFromPack(const char* fileName)
{
    size_t size = 0;
    const uint8_t* bytes = VtSpriteNPack::Find(fileName, &size);
    // An entry without the tag counts as not found and is passed over without a log line; only a
    // tagged entry that fails to read is logged as damaged.
    if (!bytes || size < 2 || bytes[0] != 'V' || bytes[1] != 'T')
        return false;
    if (VtSpriteNBinaryReader::Read(*this, bytes, size, true))
        return true;
    VtDebug_Log("VtSpriteNData : [%s] damaged pack entry", fileName);
    // Drops the records read before the failure, so the file fallback starts from empty lists and
    // its indexes begin at 0. Release also clears the file name, hence the next line.
    Release(false);
    m_fileName = fileName;
    return false;
}

bool VtSpriteNData::LoadBinaryFile(const char* fileName)
{
    VtFile* file = VtFile::GetInstance();
    const char* saveFolder = UserDataManager::GetInstance()->GetSaveFolderPath();
    const std::string saved = std::string("vt/") + fileName;
    const std::string bundled =
        VtDevice_GetBuildVariant() == 1 ? std::string("Game/SpriteData/") + fileName : std::string(fileName);
    void* bytes = nullptr;
    long size = 0;
    // A copy under "vt/" in the save folder takes priority over the bundled file. If that copy
    // exists but cannot be loaded, the bundle is not tried.
    const bool found = file->File_Exist(saveFolder, saved.c_str())
                           ? LoadWhole(saveFolder, saved.c_str(), &bytes, &size)
                           : LoadWhole(file->GetBundlePath(), bundled.c_str(), &bytes, &size);
    if (!found)
        return false;
    const bool read =
        VtSpriteNBinaryReader::Read(*this, static_cast<const uint8_t*>(bytes), static_cast<size_t>(size), false);
    // The binary reader copies names and numbers into the set and keeps no pointer into these
    // bytes, so they are freed on success and failure alike.
    std::free(bytes);
    if (!read)
        VtDebug_Log("VtSpriteNData : [%s] damaged sprite file", fileName);
    return read;
}

bool VtSpriteNData::LoadTextFile(const char* fileName)
{
    VtFile* file = VtFile::GetInstance();
    // The reverse of the binary order: the bundle comes first and the save folder is used only
    // when the bundle lacks the file.
    const char* folder = file->File_Exist(file->GetBundlePath(), fileName)
                             ? file->GetBundlePath()
                             : UserDataManager::GetInstance()->GetSaveFolderPath();
    void* bytes = nullptr;
    long size = 0;
    if (!LoadWhole(folder, fileName, &bytes, &size))
        return false;
    // File_Load leaves a zero byte after the data.
    const bool read = VtSpriteNTextReader::Read(*this, static_cast<const char*>(bytes));
    std::free(bytes);
    if (!read)
        VtDebug_Log("VtSpriteNData : [%s] damaged sprite text", fileName);
    return read;
}

void VtSpriteNData::Release(bool releaseImages)
{
    if (releaseImages) {
        for (const auto& image : m_images) {
            // Must run before the lists are cleared, as the paths live in the image records. A
            // sheet that was never found has an empty path and nothing to give back.
            if (!image->path.empty())
                PNGManager::GetInstance()->ReleaseByName(image->path.c_str());
        }
    }
    m_images.clear();
    m_symbols.clear();
    m_frames.clear();
    m_animations.clear();
    m_costumeParts.clear();
    m_fileName.clear();
    m_loaded = false;
}

void VtSpriteNData::ReleasePackedFile()
{
    // Loaded sets are unaffected, because their records do not point into the pack's bytes.
    VtSpriteNPack::Release();
}

void VtSpriteNData::SetPackSwitch(bool on)
{
    VtSpriteNPack::SetSwitch(on);
}

bool VtSpriteNData::GetPackSwitch()
{
    return VtSpriteNPack::GetSwitch();
}

VtSpriteNImage* VtSpriteNData::GetImage(int index) const
{
    return At(m_images, index);
}

VtSpriteNSymbol* VtSpriteNData::GetSymbol(int index) const
{
    return At(m_symbols, index);
}

VtSpriteNFrame* VtSpriteNData::GetFrame(int index) const
{
    return At(m_frames, index);
}

VtSpriteNAnimation* VtSpriteNData::GetAnimation(int index) const
{
    return At(m_animations, index);
}

VtSpriteNCostumePart* VtSpriteNData::GetCostumePart(int index) const
{
    return At(m_costumeParts, index);
}

VtSpriteNSymbol* VtSpriteNData::CostumeSlotSymbol(int part, int type, int slot, VtSpriteNSymbol* own) const
{
    const VtSpriteNCostumePart* costume = GetCostumePart(part);
    const VtSpriteNCostumeType* costumeType = costume ? costume->Type(type) : nullptr;
    // Tested here instead of through Slot, which returns null both for an empty slot and for one
    // outside the list. Here the first must give null and the second `own`.
    if (!costumeType || slot < 0 || slot >= static_cast<int>(costumeType->slots.size()))
        return own;
    return costumeType->slots[slot];
}

void VtSpriteNData::SetCostume(int part, int type)
{
    const VtSpriteNCostumePart* costume = GetCostumePart(part);
    const VtSpriteNCostumeType* costumeType = costume ? costume->Type(type) : nullptr;
    // An unknown part or type leaves every layer as it was.
    if (!costumeType)
        return;
    for (const auto& frame : m_frames) {
        for (VtSpriteNLayer& layer : frame->layers) {
            // Only kind 1 follows a costume change, although the binary reader resolves the link
            // at load for any kind other than 0.
            if (layer.layerKind != 1 || layer.partIndex != part)
                continue;
            // A slot that is empty or outside the type's list gives null, which hides the layer.
            // The type index is still updated, and a later change can show the layer again.
            layer.symbol = costumeType->Slot(layer.slotIndex);
            layer.typeIndex = type;
            if (layer.symbol)
                BuildQuad(layer);
        }
    }
}

void VtSpriteNData::ReplaceSymbol(int group, int count, int symbolA, int symbolB)
{
    const VtSpriteNSymbol* from = GetSymbol(symbolA);
    VtSpriteNSymbol* to = GetSymbol(symbolB);
    if (!from || !to)
        return;
    // Group 2 with a count of 4 covers animations 8 to 11; indexes past the end are skipped.
    for (int a = group * count; a < group * count + count; ++a) {
        const VtSpriteNAnimation* animation = GetAnimation(a);
        if (!animation)
            continue;
        for (const VtSpriteNStep& step : animation->steps) {
            if (!step.frame)
                continue;
            for (VtSpriteNLayer& layer : step.frame->layers) {
                // Compared by address. A frame reached again through another step has already been
                // changed, so its layers no longer match and are not rebuilt.
                if (layer.symbol != from)
                    continue;
                layer.symbol = to;
                BuildQuad(layer);
            }
        }
    }
}

void VtSpriteNData::SetLayerSymbol(int animation, int step, int layer, VtSpriteNSymbol* symbol)
{
    const VtSpriteNAnimation* found = GetAnimation(animation);
    if (!found || step < 0 || step >= static_cast<int>(found->steps.size()))
        return;
    // The layer belongs to the frame, so the change also shows in any other step that uses this
    // frame.
    VtSpriteNFrame* frame = found->steps[step].frame;
    if (!frame || layer < 0 || layer >= static_cast<int>(frame->layers.size()))
        return;
    VtSpriteNLayer& target = frame->layers[layer];
    target.symbol = symbol;
    BuildQuad(target);
}
