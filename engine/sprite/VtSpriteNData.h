#pragma once
// A sprite data set: sheets, symbols cut from them, costume parts, frames of placed
// symbols and timed animations. Filled once by Load from a binary ".vt" file (or an entry
// of the "Data.dat" pack) or a text ".qlm" file, read-only afterwards except for costume
// and symbol swaps, which change the shared layers in place. Frame thread only.

#include "engine/sprite/VtSpriteNAnimation.h"
#include "engine/sprite/VtSpriteNCostumePart.h"
#include "engine/sprite/VtSpriteNFrame.h"
#include "engine/sprite/VtSpriteNImage.h"
#include "engine/sprite/VtSpriteNSymbol.h"

#include <memory>
#include <string>
#include <vector>

class VtSpriteNData {
  public:
    VtSpriteNData();
    ~VtSpriteNData();
    VtSpriteNData(const VtSpriteNData&) = delete;
    VtSpriteNData& operator=(const VtSpriteNData&) = delete;

    // Pack entry first (while the pack switch is on), else the file by its extension.
    bool Load(const char* fileName);
    // Frees every record; with `releaseImages` each sheet goes back to the PNG cache.
    void Release(bool releaseImages);
    // Frees the cached pack; the next pack use reads it again.
    static void ReleasePackedFile();
    static void SetPackSwitch(bool on);
    static bool GetPackSwitch();

    // Null outside the lists.
    VtSpriteNImage* GetImage(int index) const;
    VtSpriteNSymbol* GetSymbol(int index) const;
    VtSpriteNFrame* GetFrame(int index) const;
    VtSpriteNAnimation* GetAnimation(int index) const;
    VtSpriteNCostumePart* GetCostumePart(int index) const;
    // What a costume layer linked to (part, type, slot) shows: that slot's symbol (null for an
    // empty slot), or `own` when the link leads outside the lists.
    VtSpriteNSymbol* CostumeSlotSymbol(int part, int type, int slot, VtSpriteNSymbol* own) const;
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    int GetSymbolCount() const { return static_cast<int>(m_symbols.size()); }
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    int GetAnimationCount() const { return static_cast<int>(m_animations.size()); }
    int GetCostumePartCount() const { return static_cast<int>(m_costumeParts.size()); }
    const std::string& GetFileName() const { return m_fileName; }
    bool IsLoaded() const { return m_loaded; }

    // Costume layers of part `part` take the slots of type `type`.
    void SetCostume(int part, int type);
    // In animations group * count .. group * count + count - 1, layers showing symbol A show symbol B.
    void ReplaceSymbol(int group, int count, int symbolA, int symbolB);
    // Sets that layer's symbol (possibly of another set) and rebuilds its vertices.
    void SetLayerSymbol(int animation, int step, int layer, VtSpriteNSymbol* symbol);

  private:
    friend class VtSpriteNBinaryReader;
    friend class VtSpriteNTextReader;

    bool LoadFromPack(const char* fileName);
    bool LoadBinaryFile(const char* fileName);
    bool LoadTextFile(const char* fileName);

    std::vector<std::unique_ptr<VtSpriteNImage>> m_images;
    std::vector<std::unique_ptr<VtSpriteNSymbol>> m_symbols;
    std::vector<std::unique_ptr<VtSpriteNFrame>> m_frames;
    std::vector<std::unique_ptr<VtSpriteNAnimation>> m_animations;
    std::vector<std::unique_ptr<VtSpriteNCostumePart>> m_costumeParts;
    std::string m_fileName;
    bool m_loaded = false;
};
