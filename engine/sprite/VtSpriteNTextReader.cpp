/*
 * Builds a sprite set from XML text by walking the document's sections in the order of their
 * references: images, symbols, costume parts, frames, then animations. The image, symbol and frame
 * steps enter their records in name maps that later steps search, so a reference is settled the
 * moment it is read. The set takes over every finished record, while the maps and the records
 * themselves keep plain pointers or indexes into it. The reader and its maps last for one call
 * only. Missing elements and attributes turn into zeros, empty strings or null pointers instead of
 * stopping the read.
 */
#include "engine/sprite/VtSpriteNTextReader.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/files/VtSafePath.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtXmlText.h"
#include "engine/sprite/BuildQuad.h"
#include "engine/sprite/VtSpriteNData.h"
#include "game/foundation/player/UserDataManager.h"

#include <tinyxml.h>

#include <cstring>

namespace {

// A missing element, a missing attribute and a value that is not a number all give 0, because the
// query leaves `value` untouched when it fails.
int IntAttribute(const TiXmlElement* element, const char* name)
{
    int value = 0;
    if (element)
        element->QueryIntAttribute(name, &value);
    return value;
}

// An absent child and a child without text both give "", so callers can't tell the two apart.
std::string ChildText(const TiXmlElement* parent, const char* name)
{
    const TiXmlElement* child = parent ? parent->FirstChildElement(name) : nullptr;
    const char* text = child ? child->GetText() : nullptr;
    return text ? text : "";
}

// Accepts a null parent, so lookups can be nested inside IntAttribute or ChildText without a check
// at each level.
const TiXmlElement* Child(const TiXmlElement* parent, const char* name)
{
    return parent ? parent->FirstChildElement(name) : nullptr;
}

// The record the index holds for `name`, or null.
template <typename Record> Record* Found(const std::unordered_map<std::string, Record*>& index, const std::string& name)
{
    // Uses find because operator[] would add an empty entry for each unknown name, and can't be
    // called on a const map.
    const auto found = index.find(name);
    return found == index.end() ? nullptr : found->second;
}

// The bundle's copy first, then the save folder's.
VtGraphicTexture2D* LoadSheetTexture(const std::string& name)
{
    // Only the bundle is tested for the file; when it isn't there, the save folder is used without
    // a test and a missing file shows up as a failed load.
    VtFile* file = VtFile::GetInstance();
    const char* folder = file->File_Exist(file->GetBundlePath(), name.c_str())
                             ? file->GetBundlePath()
                             : UserDataManager::GetInstance()->GetSaveFolderPath();
    VtGraphicResourceManager2D& cache = VtGraphic2D::GetInstance()->ResourceManager();
    VtGraphicTexture2D* texture = cache.Image_Load(folder, name.c_str());
    // The cache can return an object that has no platform texture behind it. It is given back to
    // the cache here, so the caller gets either null or a texture it can draw.
    if (texture && !texture->GetPlatformTexture()) {
        VtDebug_Log("VtSpriteNData : sheet [%s] does not decode", name.c_str());
        cache.Image_Delete(texture);
        return nullptr;
    }
    return texture;
}

} // namespace

// Each false return comes before the reader is made, so a refused text leaves the set as it was.
// The costume and animation sections are optional, and their readers accept null.
bool VtSpriteNTextReader::Read(VtSpriteNData& set, const char* text)
{
    // A null text is parsed as an empty one, which ends in false at the error test or at the root
    // lookup.
    TiXmlDocument document;
    VtXmlText_Parse(&document, text ? text : "");
    if (document.Error())
        return false;
    const TiXmlElement* root = document.FirstChildElement("QUILLMERE");
    if (!root)
        return false;
    const TiXmlElement* images = root->FirstChildElement("IMAGE_INFO");
    const TiXmlElement* symbols = root->FirstChildElement("SYMBOL_INFO");
    const TiXmlElement* frames = root->FirstChildElement("FRAME_INFO");
    if (!images || !symbols || !frames)
        return false;
    // The order of these calls matters: symbols look up images, costume parts look up symbols,
    // layers need both symbols and costume parts, and steps look up frames. A section read too
    // early would resolve its names to null without any error.
    VtSpriteNTextReader reader(set);
    reader.ReadImages(images);
    reader.ReadSymbols(symbols);
    reader.ReadCostumeParts(root->FirstChildElement("COSTUME_INFO"));
    reader.ReadFrames(frames);
    reader.ReadAnimations(root->FirstChildElement("ANIMATION_INFO"));
    return true;
}

// Each IMAGE element adds a record, even one with no name, a refused name or no texture, so an
// image's index stays equal to its position in the file.
void VtSpriteNTextReader::ReadImages(const TiXmlElement* section)
{
    for (const TiXmlElement* e = section->FirstChildElement("IMAGE"); e; e = e->NextSiblingElement("IMAGE")) {
        auto image = std::make_unique<VtSpriteNImage>();
        const char* text = e->GetText();
        // The first two characters are dropped without being looked at: "./a.png" becomes "a.png",
        // the form a symbol's SOURCE uses. A shorter text leaves the path empty.
        if (text && std::strlen(text) >= 2) {
            const std::string name(text + 2);
            image->path = name;
            // The name comes from the file's data, so it is checked before it is joined to a
            // folder. A refused image still keeps its path, and symbols can still refer to it, but
            // it has no texture and no size.
            if (!VtSafePath::IsAcceptable(name.c_str(), true)) {
                VtDebug_Log("VtSpriteNData : refused sheet name [%s]", name.c_str());
            } else if (VtGraphicTexture2D* texture = LoadSheetTexture(name)) {
                image->texture = texture;
                image->width = static_cast<int32_t>(texture->GetWidth());
                image->height = static_cast<int32_t>(texture->GetHeight());
            }
        }
        // This must run before the push_back, while the count is still the index this image will
        // get. Nameless images stay out, so a symbol without SOURCE, which searches for "", finds
        // none.
        if (!image->path.empty())
            m_imageByPath.emplace(image->path, m_set.GetImageCount());
        m_set.m_images.push_back(std::move(image));
    }
}

void VtSpriteNTextReader::ReadSymbols(const TiXmlElement* section)
{
    for (const TiXmlElement* e = section->FirstChildElement("SYMBOL"); e; e = e->NextSiblingElement("SYMBOL")) {
        auto symbol = std::make_unique<VtSpriteNSymbol>();
        symbol->index = m_set.GetSymbolCount();
        symbol->type = IntAttribute(e, "TYPE");
        symbol->name = ChildText(e, "NAME");
        const TiXmlElement* rect = Child(e, "RECT");
        const int left = IntAttribute(rect, "L"), top = IntAttribute(rect, "T");
        // R and B are inclusive, hence the + 1: L=10 and R=19 give a width of 10. A symbol without
        // RECT gets a 1 by 1 rectangle at the origin.
        symbol->sourceRect =
            VtRect::Make(left, top, IntAttribute(rect, "R") - left + 1, IntAttribute(rect, "B") - top + 1);
        const TiXmlElement* hotSpot = Child(e, "HOTSPOT");
        symbol->hotSpot = VtPoint::Make(IntAttribute(hotSpot, "X"), IntAttribute(hotSpot, "Y"));
        // A missing INFOMATION element or USEALPHA attribute reads as 0, so additive is also the
        // default.
        symbol->additive = IntAttribute(Child(e, "INFOMATION"), "USEALPHA") == 0;
        // Without a match the image stays null and imageIndex stays 0, which is also the first
        // image's index; test the pointer, not the index.
        const auto source = m_imageByPath.find(ChildText(e, "SOURCE"));
        if (source != m_imageByPath.end()) {
            symbol->image = m_set.GetImage(source->second);
            symbol->imageIndex = source->second;
        }
        symbol->BuildTexturePoints();
        // The pointer is taken before the move empties `symbol`. It stays valid afterwards, since
        // moving a unique_ptr doesn't move the object it owns.
        m_symbolByName.emplace(symbol->name, symbol.get());
        m_set.m_symbols.push_back(std::move(symbol));
    }
}

VtSpriteNSymbol* VtSpriteNTextReader::SymbolNamed(const std::string& name) const
{
    // "NULL" is reserved for an empty place and gives null even if a symbol has that name.
    return name == "NULL" ? nullptr : Found(m_symbolByName, name);
}

void VtSpriteNTextReader::ReadCostumeParts(const TiXmlElement* section)
{
    if (!section)
        return;
    for (const TiXmlElement* e = section->FirstChildElement("COSTUMEPART"); e;
         e = e->NextSiblingElement("COSTUMEPART")) {
        auto part = std::make_unique<VtSpriteNCostumePart>();
        const char* name = e->Attribute("NAME");
        part->name = name ? name : "";
        for (const TiXmlElement* t = e->FirstChildElement("TYPE"); t; t = t->NextSiblingElement("TYPE")) {
            VtSpriteNCostumeType type;
            const char* typeName = t->Attribute("NAME");
            type.name = typeName ? typeName : "";
            for (const TiXmlElement* piece = t->FirstChildElement("COSTUMEPIECE"); piece;
                 piece = piece->NextSiblingElement("COSTUMEPIECE")) {
                const char* symbolName = piece->Attribute("SYMBOL");
                // An empty or unknown piece still takes a slot, so the pieces after it keep their
                // positions.
                type.slots.push_back(SymbolNamed(symbolName ? symbolName : "NULL"));
            }
            part->types.push_back(std::move(type));
        }
        m_set.m_costumeParts.push_back(std::move(part));
    }
}

// Fills a layer already placed in its frame. Scale is stored in tenths and alpha in percent, so
// SCALE 15 gives 1.5 and ALPHA 50 gives 0.5; a layer without PROPERTY gets 0 for both, not 1.
void VtSpriteNTextReader::ReadLayer(const TiXmlElement* element, VtSpriteNLayer& layer)
{
    const TiXmlElement* position = Child(element, "POSITION");
    layer.position = VtPoint::Make(IntAttribute(position, "X"), IntAttribute(position, "Y"));
    const TiXmlElement* property = Child(element, "PROPERTY");
    layer.rotation = IntAttribute(property, "ROTATE");
    layer.scale = IntAttribute(property, "SCALE") / 10.0f;
    layer.useFlag = IntAttribute(property, "UFLAG");
    layer.flipLeftRight = IntAttribute(property, "FFLR");
    layer.flipTopBottom = IntAttribute(property, "FFTB");
    layer.alpha = IntAttribute(property, "ALPHA") / 100.0f;
    const TiXmlElement* costume = Child(element, "COSTUME");
    layer.layerKind = IntAttribute(costume, "LAYERKIND");
    layer.partIndex = IntAttribute(costume, "PINDEX");
    layer.typeIndex = IntAttribute(costume, "TINDEX");
    layer.slotIndex = IntAttribute(costume, "SINDEX");
    layer.symbol = SymbolNamed(ChildText(element, "SYMBOL"));
    // The costume lookup may replace the layer's own symbol, which is passed along as the last
    // argument. A layer whose own symbol is null skips the lookup and gets no quad.
    if (layer.symbol && layer.layerKind != 0)
        layer.symbol = m_set.CostumeSlotSymbol(layer.partIndex, layer.typeIndex, layer.slotIndex, layer.symbol);
    if (layer.symbol)
        BuildQuad(layer);
}

void VtSpriteNTextReader::ReadFrames(const TiXmlElement* section)
{
    for (const TiXmlElement* e = section->FirstChildElement("FRAME"); e; e = e->NextSiblingElement("FRAME")) {
        // A frame without layers is neither stored nor indexed, so a step that names it gets a
        // null frame.
        if (!e->FirstChildElement("FRAMELAYER"))
            continue;
        auto frame = std::make_unique<VtSpriteNFrame>();
        frame->name = ChildText(e, "NAME");
        for (const TiXmlElement* l = e->FirstChildElement("FRAMELAYER"); l; l = l->NextSiblingElement("FRAMELAYER")) {
            frame->layers.emplace_back();
            ReadLayer(l, frame->layers.back());
        }
        // Bounds need the finished layers, so this follows the loop.
        frame->ComputeBounds();
        m_frameByName.emplace(frame->name, frame.get());
        m_set.m_frames.push_back(std::move(frame));
    }
}

void VtSpriteNTextReader::ReadAnimations(const TiXmlElement* section)
{
    if (!section)
        return;
    for (const TiXmlElement* e = section->FirstChildElement("ANIMATION"); e; e = e->NextSiblingElement("ANIMATION")) {
        auto animation = std::make_unique<VtSpriteNAnimation>();
        animation->name = ChildText(e, "NAME");
        // Only the exact text "TRUE" turns a flag on; "true", "1" or a missing element leave it
        // off.
        animation->repeat = ChildText(e, "REPEAT") == "TRUE";
        animation->reverse = ChildText(e, "REVERSE") == "TRUE";
        for (const TiXmlElement* l = e->FirstChildElement("ANIMATIONLAYER"); l;
             l = l->NextSiblingElement("ANIMATIONLAYER")) {
            VtSpriteNStep step;
            step.index = static_cast<int32_t>(animation->steps.size());
            step.frame = Found(m_frameByName, ChildText(l, "FRAME"));
            const TiXmlElement* position = Child(l, "POSITION");
            step.offset = VtPoint::Make(IntAttribute(position, "X"), IntAttribute(position, "Y"));
            const TiXmlElement* property = Child(l, "PROPERTY");
            step.rotation = static_cast<float>(IntAttribute(property, "ROTATE"));
            // Kept as the file's number, unlike a layer's alpha, which is divided by 100.
            step.alpha = static_cast<float>(IntAttribute(property, "ALPHA"));
            step.flipLeftRight = static_cast<uint8_t>(IntAttribute(property, "FFLR"));
            step.flipTopBottom = static_cast<uint8_t>(IntAttribute(property, "FFTB"));
            step.duration = IntAttribute(property, "DURATION");
            // Steps of 3 and 5 make a total of 8; a step without DURATION adds nothing.
            animation->totalDuration += step.duration;
            animation->steps.push_back(step);
        }
        m_set.m_animations.push_back(std::move(animation));
    }
}
