/*
 * Keeps loaded textures in one list and hands out pointers to them by file name. Image_Load
 * searches the list first and reads the file only on a miss, then Image_CreateFromData adds the
 * new texture and decodes the bytes into it. List walks and changes run between Lock and Unlock,
 * except where the whole list is deleted.
 */
#include "engine/graphics/VtGraphicResourceManager2D.h"

#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/system/VtDebug.h"

#include <cstdlib>
#include <cstring>

namespace {

VtLinkedListTemplateP<VtGraphicTexture2D>* NewList()
{
    return new VtLinkedListTemplateP<VtGraphicTexture2D>(1, true);
}

} // namespace

VtGraphicResourceManager2D::VtGraphicResourceManager2D() : m_list(NewList()) {}

VtGraphicResourceManager2D::~VtGraphicResourceManager2D()
{
    delete m_list;
}

VtGraphicTexture2D* VtGraphicResourceManager2D::Image_Find(const char* fileName)
{
    if (!fileName)
        return nullptr;
    VtGraphicTexture2D* found = nullptr;
    // The loop sets no start of its own, so it relies on where Lock leaves the list's position.
    // The match is stored before Next moves on, and a texture without a name is passed over.
    m_list->Lock();
    for (; !m_list->IsEnd() && !found; m_list->Next()) {
        const char* name = m_list->Current()->GetName();
        if (name && std::strcmp(name, fileName) == 0)
            found = m_list->Current();
    }
    m_list->Unlock();
    return found;
}

bool VtGraphicResourceManager2D::Image_Exists(const char* fileName)
{
    return Image_Find(fileName) != nullptr;
}

VtGraphicTexture2D* VtGraphicResourceManager2D::Image_Load(const char* folder, const char* fileName)
{
    // The folder takes no part in the lookup: a name already cached is returned whichever folder
    // is given.
    if (VtGraphicTexture2D* cached = Image_Find(fileName))
        return cached;
    VtFile* file = VtFile::GetInstance();
    const long size = file->File_GetSize(folder, fileName);
    // A size of zero or less skips the read and ends in the same logged null as a failed load.
    void* bytes = size > 0 ? file->File_Load(folder, fileName, 0, size) : nullptr;
    if (!bytes) {
        VtDebug_Log("VtGraphicResourceManager2D ERROR!!! : no image file ( %s ) in resource list",
                    fileName ? fileName : "(null)");
        return nullptr;
    }
    VtGraphicTexture2D* texture = Image_CreateFromData(fileName, bytes, static_cast<size_t>(size));
    std::free(bytes);
    return texture;
}

VtGraphicTexture2D* VtGraphicResourceManager2D::Image_Load(const char* fileName)
{
    return Image_Load(VtFile::GetInstance()->GetBundlePath(), fileName);
}

VtGraphicTexture2D* VtGraphicResourceManager2D::Image_FindOrLoad(const char* folder, const char* fileName)
{
    return Image_Load(folder, fileName);
}

VtGraphicTexture2D* VtGraphicResourceManager2D::Image_CreateFromData(const char* fileName, const void* bytes,
                                                                     size_t length)
{
    VtGraphicTexture2D* texture = new VtGraphicTexture2D();
    m_list->Lock();
    m_list->Insert(0, texture);
    m_list->Unlock();
    // The name is set before decoding because a decoding failure logs it. A texture that fails to
    // decode stays in the list and is still returned, with width and height 0.
    texture->SetName(fileName);
    texture->CreateFromData(bytes, length);
    return texture;
}

void VtGraphicResourceManager2D::Image_Delete(VtGraphicTexture2D* texture)
{
    m_list->Lock();
    m_list->Remove(texture);
    m_list->Unlock();
}

void VtGraphicResourceManager2D::Image_ReleaseAll()
{
    delete m_list;
    m_list = NewList();
}
