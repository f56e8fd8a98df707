/*
 * Finds a sheet image in the save folder or the bundle, loads it through the renderer's texture
 * cache and fills the object's fields only once the image has proved to decode.
 */
#include "game/foundation/resources/PNGObject.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/files/VtSafePath.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/UserDataManager.h"

#include <string>

namespace {

bool HoldsFile(const char* folder, const char* fileName)
{
    std::string path;
    // A null or empty folder counts as not holding the file, and a name that Join refuses is never
    // looked up on disk.
    return folder && *folder && VtSafePath::Join(folder, fileName, true, &path) &&
           VtFile::GetInstance()->File_ExistAtPath(path.c_str());
}

// The save folder's copy wins over the bundle's; null when neither has the file.
const char* FolderHolding(const char* fileName)
{
    const char* saveFolder = UserDataManager::GetInstance()->GetSaveFolderPath();
    if (HoldsFile(saveFolder, fileName))
        return saveFolder;
    const char* bundle = VtFile::GetInstance()->GetBundlePath();
    return HoldsFile(bundle, fileName) ? bundle : nullptr;
}

} // namespace

bool PNGObject::Load(const char* fileName)
{
    if (!fileName || !VtSafePath::IsAcceptable(fileName, true)) {
        VtDebug_Log("PNGObject : refused image name [%s]", fileName ? fileName : "(null)");
        return false;
    }
    const char* folder = FolderHolding(fileName);
    if (!folder)
        return false;
    VtGraphicResourceManager2D& cache = VtGraphic2D::GetInstance()->ResourceManager();
    // Expects an object without a texture: an earlier one would be replaced below without being
    // deleted.
    VtGraphicTexture2D* loaded = cache.Image_Load(folder, fileName);
    if (!loaded)
        return false;
    // The cache can return a texture object with no platform texture behind it. It is deleted
    // again so that the failed image does not stay in the cache.
    if (!loaded->GetPlatformTexture()) {
        VtDebug_Log("PNGObject : [%s] does not decode", fileName);
        cache.Image_Delete(loaded);
        return false;
    }
    texture = loaded;
    width = static_cast<int32_t>(loaded->GetWidth());
    height = static_cast<int32_t>(loaded->GetHeight());
    name = fileName;
    return true;
}

void PNGObject::Release()
{
    // Clearing the pointer afterwards means a second call deletes nothing. The reference count is
    // left alone, as PNGManager keeps it.
    if (texture)
        VtGraphic2D::GetInstance()->ResourceManager().Image_Delete(texture);
    texture = nullptr;
    width = 0;
    height = 0;
    name.clear();
}
