#pragma once
// Reads the text sprite layout (XML, root "QUILLMERE") into a set. Records refer to each
// other by name; a name that matches nothing gives an empty record instead of failing.

#include <string>

class TiXmlElement;
class VtSpriteNData;
struct VtSpriteNLayer;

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

    VtSpriteNData& m_set;
};
