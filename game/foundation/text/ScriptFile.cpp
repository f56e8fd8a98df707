/*
 * Finds a script by name, loads it whole and parses it, as three separate steps. Locate fills in
 * the folder and file that Read then takes, and the text from Read goes to Parse.
 */
#include "game/foundation/text/ScriptFile.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/system/VtXmlText.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/text/LineEnds.h"

#include <tinyxml.h>

#include <cstdlib>

bool ScriptFile::Locate(const std::string& name, std::string* folder, std::string* file)
{
    *folder = UserDataManager::GetInstance()->GetSaveFolderPath();
    *file = "bin/" + name;
    if (VtFile::GetInstance()->File_Exist(folder->c_str(), file->c_str()))
        return true;
    // Both outputs are overwritten here, so after a failure they name the bundle's path, not the
    // downloaded one.
    return LocateInBundle(name, folder, file);
}

bool ScriptFile::LocateInBundle(const std::string& name, std::string* folder, std::string* file)
{
    VtFile* files = VtFile::GetInstance();
    *folder = files->GetBundlePath();
    *file = (VtDevice_GetBuildVariant() == 1 ? "Game/Script/" : "") + name;
    return files->File_Exist(folder->c_str(), file->c_str());
}

bool ScriptFile::Read(const std::string& folder, const std::string& file, std::string* text)
{
    VtFile* files = VtFile::GetInstance();
    const long size = files->File_GetSize(folder.c_str(), file.c_str());
    // An empty or missing file is never loaded, so it counts as a failure and leaves the caller's
    // text untouched.
    void* bytes = size > 0 ? files->File_Load(folder.c_str(), file.c_str(), 0, size) : nullptr;
    if (!bytes)
        return false;
    text->assign(static_cast<const char*>(bytes), static_cast<size_t>(size));
    // The loaded buffer belongs to the caller and is released with free once its bytes are copied.
    std::free(bytes);
    return true;
}

bool ScriptFile::Parse(const std::string& text, TiXmlDocument* document)
{
    VtXmlText_Parse(document, LineEnds_ToLineFeeds(text));
    return !document->Error();
}
