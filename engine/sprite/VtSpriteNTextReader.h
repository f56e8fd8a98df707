#pragma once
// Reads the text sprite layout (XML, root "QUILLMERE") into a set. Records refer to each
// other by name; a name that matches nothing gives an empty record instead of failing.
// Names resolve through indexes filled as each section is read, so reading stays linear in
// the file's size; where two records share a name, the first in the file is the one found.

#include <string>
#include <unordered_map>

class TiXmlElement;
class VtSpriteNData;
struct VtSpriteNFrame;
struct VtSpriteNLayer;
struct VtSpriteNSymbol;

class VtSpriteNTextReader {
  public:
    // False when the text does not parse or misses the root or a required section.
    static bool Read(VtSpriteNData& set, const char* text);

  private:
    explicit VtSpriteNTextReader(VtSpriteNData& set) : m_set(set) {}

    void ReadImages(const TiXmlElement* section);
    void ReadSymbols(const TiXmlElement* section);
    void ReadCostumeParts(const TiXmlElement* section);
    void ReadFrames(const TiXmlElement* section);
    void ReadLayer(const TiXmlElement* element, VtSpriteNLayer& layer);
    void ReadAnimations(const TiXmlElement* section);
    VtSpriteNSymbol* SymbolNamed(const std::string& name) const;

    VtSpriteNData& m_set;
    std::unordered_map<std::string, int> m_imageByPath;
    std::unordered_map<std::string, VtSpriteNSymbol*> m_symbolByName;
    std::unordered_map<std::string, VtSpriteNFrame*> m_frameByName;
};
