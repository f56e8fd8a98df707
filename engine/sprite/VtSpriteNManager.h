#pragma once
// The process-wide registry of every loaded sprite data set. Each Load makes a new set;
// the game's sprite cache keeps sprites so that a set loads once per scene. Frame thread only.

#include <vector>

class VtSpriteNData;
struct VtSpriteNImage;
struct VtSpriteNSymbol;

class VtSpriteNManager {
  public:
    // Created on first use, never destroyed.
    static VtSpriteNManager* GetInstance();
    virtual ~VtSpriteNManager();
    VtSpriteNManager(const VtSpriteNManager&) = delete;
    VtSpriteNManager& operator=(const VtSpriteNManager&) = delete;

    // A new set, or null when it cannot be loaded.
    VtSpriteNData* Load(const char* fileName);
    // Releases the set (its sheets go back to the PNG cache) and deletes it.
    void Release(VtSpriteNData* set);
    // Deletes every set without giving sheets back (the PNG cache is emptied next).
    void ReleaseAll();
    // The image of the set that holds this very symbol, or null.
    VtSpriteNImage* FindImageForSymbol(const VtSpriteNSymbol* symbol) const;

    int GetCount() const { return static_cast<int>(m_sets.size()); }

  private:
    VtSpriteNManager() = default;

    std::vector<VtSpriteNData*> m_sets;
};
