#pragma once
// The renderer's texture cache: textures loaded from image files, keyed by file name.
// The cache owns its textures; new ones go to the front.

#include "engine/platform/system/VtLinkedListTemplateP.h"

#include <cstddef>

class VtGraphicTexture2D;

class VtGraphicResourceManager2D {
  public:
    VtGraphicResourceManager2D();
    ~VtGraphicResourceManager2D();
    VtGraphicResourceManager2D(const VtGraphicResourceManager2D&) = delete;
    VtGraphicResourceManager2D& operator=(const VtGraphicResourceManager2D&) = delete;

    VtGraphicTexture2D* Image_Find(const char* fileName);
    bool Image_Exists(const char* fileName);
    // The cached texture, or the file loaded from that folder and cached; null when missing.
    VtGraphicTexture2D* Image_Load(const char* folder, const char* fileName);
    // Image_Load from the application bundle folder.
    VtGraphicTexture2D* Image_Load(const char* fileName);
    VtGraphicTexture2D* Image_FindOrLoad(const char* folder, const char* fileName);
    VtGraphicTexture2D* Image_CreateFromData(const char* fileName, const void* bytes, size_t length);
    void Image_Delete(VtGraphicTexture2D* texture);
    void Image_ReleaseAll();

  private:
    VtLinkedListTemplateP<VtGraphicTexture2D>* m_list;
};
