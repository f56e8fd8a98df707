#pragma once
// The reference-counted cache of sprite sheet images. Names are normalised (the last path
// component lower-cased) and localised (the language code put in front of the few sheets
// that carry text) before lookup, so every set naming one image shares one PNGObject.
// Frame thread only.

#include <string>
#include <vector>

class PNGObject;

class PNGManager {
  public:
    // Created on first use, never destroyed.
    static PNGManager* GetInstance();
    virtual ~PNGManager();
    PNGManager(const PNGManager&) = delete;
    PNGManager& operator=(const PNGManager&) = delete;

    // The shared object with one more reference, loading it when needed; null when the
    // image cannot be loaded.
    PNGObject* Load(const char* fileName);
    // One reference back for the object of that name, if any.
    void ReleaseByName(const char* fileName);
    // One reference back; the last one deletes the object and its texture.
    void Release(PNGObject* object);
    // Drops every object; their textures go with the texture cache's own release.
    void ReleaseAll();

    // The name as it is looked up.
    std::string CacheName(const char* fileName);
    int GetCount() const { return static_cast<int>(m_objects.size()); }

  private:
    PNGManager() = default;
    PNGObject* Find(const std::string& name) const;

    std::vector<PNGObject*> m_objects;
    std::vector<std::string> m_localisedNames;
};
