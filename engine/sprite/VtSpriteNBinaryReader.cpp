/*
 * Fills a sprite set from its binary layout and finds the sheet behind each image record. Read
 * checks the tag, then runs the section readers over one shared byte reader, so each section
 * starts where the previous one stopped. The order follows the links: symbols look up images,
 * costume slots look up symbols, layers use symbols and costume parts, and animation steps point
 * at frames. Those links are raw pointers to records the set owns, and they survive list growth
 * because each record is its own heap object. A failed read leaves the set partly filled for the
 * caller to clear.
 */
#include "engine/sprite/VtSpriteNBinaryReader.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/files/VtSafePath.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/sprite/BuildQuad.h"
#include "engine/sprite/VtSpriteNByteReader.h"
#include "engine/sprite/VtSpriteNData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/PNGManager.h"
#include "game/foundation/resources/PNGObject.h"

#include <vector>

namespace {

// A 4-byte image index plus seven 2-byte values: 4 + 14 = 18. It must match what ReadSymbols
// consumes, or its count check bounds the wrong length.
constexpr size_t kSymbolSize = 18;
// A 4-byte symbol index, nine 2-byte values and two 1-byte flips: 4 + 18 + 2 = 24, as read by
// ReadLayer.
constexpr size_t kLayerSize = 24;
// Six 2-byte values and two 1-byte flips: 12 + 2 = 14, as read for each step in ReadAnimations.
constexpr size_t kStepSize = 14;

std::string InImageFolder(const std::string& name)
{
    return VtDevice_GetBuildVariant() == 1 ? "Game/Image/" + name : name;
}

// The current language's attach path wins only if that file exists in the save folder. The common
// path is returned unchecked; a missing file shows up when LoadSheet tries it.
std::string AttachPath(const std::string& name)
{
    UserDataManager* user = UserDataManager::GetInstance();
    const std::string localised = std::string(user->GetLanguageCode()) + "/attach/" + name;
    if (VtFile::GetInstance()->File_Exist(user->GetSaveFolderPath(), localised.c_str()))
        return localised;
    return "attach/" + name;
}

} // namespace

bool VtSpriteNBinaryReader::Read(VtSpriteNData& set, const uint8_t* bytes, size_t length, bool sectionsMayEnd)
{
    VtSpriteNByteReader reader(bytes, length);
    if (length < 4 || bytes[0] != 'V' || bytes[1] != 'T')
        return false;
    reader.Skip(4);
    VtSpriteNBinaryReader sections(set, reader);
    using Section = bool (VtSpriteNBinaryReader::*)();
    const Section order[] = {&VtSpriteNBinaryReader::ReadImages, &VtSpriteNBinaryReader::ReadSymbols,
                             &VtSpriteNBinaryReader::ReadCostumeParts, &VtSpriteNBinaryReader::ReadFrames,
                             &VtSpriteNBinaryReader::ReadAnimations};
    for (Section section : order) {
        // Tested only between sections: an entry may stop after its symbols, say, but one that
        // stops inside a section still fails.
        if (sectionsMayEnd && reader.Remaining() == 0)
            break;
        // A read past the end yields 0 and does not stop the section by itself, so the reader's
        // failed state is checked along with the section's result.
        if (!(sections.*section)() || reader.Failed())
            return false;
    }
    return true;
}

void VtSpriteNBinaryReader::LoadSheet(VtSpriteNImage& image, const std::string& name)
{
    // The name comes from the file's data and is built into paths below, so it is checked before
    // any path is made. A refused name leaves the image empty.
    if (!VtSafePath::IsAcceptable(name.c_str(), true)) {
        VtDebug_Log("VtSpriteNData : refused sheet name [%s]", name.c_str());
        return;
    }
    std::vector<std::string> candidates;
    // The order is the priority. For language index 0 the image folder is tried before the attach
    // folders; for other languages it comes last, so attached sheets can replace it.
    if (UserDataManager::GetInstance()->GetOptions()->languageIndex == 0)
        candidates.push_back(InImageFolder(name));
    candidates.push_back(AttachPath(name));
    candidates.push_back("image/" + name);
    candidates.push_back(InImageFolder(name));
    PNGManager* cache = PNGManager::GetInstance();
    for (const std::string& candidate : candidates) {
        PNGObject* object = cache->Load(candidate.c_str());
        if (!object)
            continue;
        // The path that worked is stored, not the name in the file, because Release hands this
        // same string back to the PNG cache.
        image.path = candidate;
        image.pngObject = object;
        image.texture = object->texture;
        image.width = object->width;
        image.height = object->height;
        return;
    }
    VtDebug_Log("VtSpriteNData : sheet [%s] missing", name.c_str());
}

bool VtSpriteNBinaryReader::ReadImages()
{
    const int32_t count = m_reader.I32();
    // Two bytes is the smallest image record, a name length with an empty name.
    if (!m_reader.CanHold(count, 2))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        const int16_t nameLength = m_reader.I16();
        if (!m_reader.CanHold(nameLength, 1))
            return false;
        std::string name(nameLength, '\0');
        for (int16_t c = 0; c < nameLength; ++c)
            name[c] = static_cast<char>(m_reader.U8());
        auto image = std::make_unique<VtSpriteNImage>();
        LoadSheet(*image, name);
        // The record is kept even when no sheet was found. Symbols refer to images by position, so
        // dropping one would shift every later index.
        m_set.m_images.push_back(std::move(image));
    }
    return true;
}

bool VtSpriteNBinaryReader::ReadSymbols()
{
    const int32_t count = m_reader.I32();
    if (!m_reader.CanHold(count, kSymbolSize))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto symbol = std::make_unique<VtSpriteNSymbol>();
        symbol->index = i;
        symbol->imageIndex = m_reader.I32();
        symbol->image = m_set.GetImage(symbol->imageIndex);
        // Every symbol needs an image record, so a negative index fails here too, unlike in
        // costume slots and layers. A record whose sheet is missing still passes.
        if (!symbol->image)
            return false;
        const int16_t x = m_reader.I16(), y = m_reader.I16(), w = m_reader.I16(), h = m_reader.I16();
        symbol->sourceRect = VtRect::Make(x, y, w, h);
        const int16_t hotX = m_reader.I16(), hotY = m_reader.I16();
        symbol->hotSpot = VtPoint::Make(hotX, hotY);
        // The stored value is inverted: 0 turns additive on, anything else turns it off.
        symbol->additive = m_reader.I16() == 0;
        symbol->BuildTexturePoints();
        m_set.m_symbols.push_back(std::move(symbol));
    }
    return true;
}

bool VtSpriteNBinaryReader::ReadCostumeParts()
{
    const uint16_t count = m_reader.U16();
    // The smallest part is 4 bytes: its id and a type count of zero.
    if (!m_reader.CanHold(count, 4))
        return false;
    for (uint16_t p = 0; p < count; ++p) {
        auto part = std::make_unique<VtSpriteNCostumePart>();
        part->id = m_reader.I16();
        const int16_t typeCount = m_reader.I16();
        if (!m_reader.CanHold(typeCount, 2))
            return false;
        part->types.resize(typeCount);
        for (VtSpriteNCostumeType& type : part->types) {
            const int16_t slotCount = m_reader.I16();
            if (!m_reader.CanHold(slotCount, 2))
                return false;
            for (int16_t s = 0; s < slotCount; ++s) {
                const int16_t symbolIndex = m_reader.I16();
                // Only the upper end is rejected. A negative index such as -1 passes, and
                // GetSymbol turns it into null, which is an empty slot.
                if (symbolIndex >= m_set.GetSymbolCount())
                    return false;
                type.slots.push_back(m_set.GetSymbol(symbolIndex));
            }
        }
        m_set.m_costumeParts.push_back(std::move(part));
    }
    return true;
}

bool VtSpriteNBinaryReader::ReadLayer(VtSpriteNLayer& layer)
{
    const int32_t symbolIndex = m_reader.I32();
    // As with costume slots, a negative index is accepted and gives a layer without a symbol.
    if (symbolIndex >= m_set.GetSymbolCount())
        return false;
    layer.symbol = m_set.GetSymbol(symbolIndex);
    const int16_t x = m_reader.I16(), y = m_reader.I16();
    layer.position = VtPoint::Make(x, y);
    layer.rotation = m_reader.I16();
    // Alpha is stored in hundredths and scale in tenths: 75 becomes 0.75 and 15 becomes 1.5.
    layer.alpha = m_reader.I16() / 100.0f;
    layer.scale = m_reader.I16() / 10.0f;
    layer.flipLeftRight = m_reader.I8();
    layer.flipTopBottom = m_reader.I8();
    layer.layerKind = m_reader.I16();
    layer.partIndex = m_reader.I16();
    layer.typeIndex = m_reader.I16();
    layer.slotIndex = m_reader.I16();
    // The costume link overrides the symbol read above, which stays as the fallback when the link
    // leads outside the lists. An empty slot gives null and hides the layer.
    if (layer.layerKind != 0)
        layer.symbol = m_set.CostumeSlotSymbol(layer.partIndex, layer.typeIndex, layer.slotIndex, layer.symbol);
    if (layer.symbol)
        BuildQuad(layer);
    return true;
}

bool VtSpriteNBinaryReader::ReadFrames()
{
    const int32_t count = m_reader.I32();
    if (!m_reader.CanHold(count, 4))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto frame = std::make_unique<VtSpriteNFrame>();
        const int32_t layerCount = m_reader.I32();
        if (!m_reader.CanHold(layerCount, kLayerSize))
            return false;
        frame->layers.resize(layerCount);
        for (VtSpriteNLayer& layer : frame->layers) {
            if (!ReadLayer(layer))
                return false;
        }
        // Must follow the layer loop, since the bounds come from the vertices BuildQuad has just
        // set.
        frame->ComputeBounds();
        m_set.m_frames.push_back(std::move(frame));
    }
    return true;
}

bool VtSpriteNBinaryReader::ReadAnimations()
{
    const int32_t count = m_reader.I32();
    if (!m_reader.CanHold(count, 4))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto animation = std::make_unique<VtSpriteNAnimation>();
        animation->repeat = m_reader.U8() != 0;
        animation->reverse = m_reader.U8() != 0;
        const int16_t stepCount = m_reader.I16();
        if (!m_reader.CanHold(stepCount, kStepSize))
            return false;
        animation->steps.resize(stepCount);
        for (int16_t s = 0; s < stepCount; ++s) {
            VtSpriteNStep& step = animation->steps[s];
            step.index = s;
            const int16_t frameIndex = m_reader.I16();
            step.frame = m_set.GetFrame(frameIndex);
            // A step must have a frame, so any index outside the list, negative ones included,
            // fails the read.
            if (!step.frame)
                return false;
            const int16_t x = m_reader.I16(), y = m_reader.I16();
            step.offset = VtPoint::Make(x, y);
            step.rotation = m_reader.I16();
            step.alpha = m_reader.I16();
            step.duration = m_reader.I16();
            step.flipLeftRight = m_reader.U8();
            step.flipTopBottom = m_reader.U8();
            // Summed while reading: steps of 100, 100 and 50 give 250.
            animation->totalDuration += step.duration;
        }
        m_set.m_animations.push_back(std::move(animation));
    }
    return true;
}
