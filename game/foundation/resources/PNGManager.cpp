/*
 * Gives out one shared PNGObject per normalised image name and counts its users. Load turns the
 * name into its cache form, searches the list and creates the object on a miss; each successful
 * Load needs one Release or ReleaseByName in return. ReleaseAll ignores the counts, so pointers
 * given out before it must not be used afterwards.
 */
#include "game/foundation/resources/PNGManager.h"

#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/PNGObject.h"

#include <algorithm>

namespace {

void LowerLastComponent(std::string* name)
{
    // Folders keep their case and only A to Z change: "Art/UI2.PNG" becomes "Art/ui2.png".
    const size_t slash = name->rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    for (size_t i = start; i < name->size(); ++i) {
        char& c = (*name)[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

} // namespace

PNGManager* PNGManager::GetInstance()
{
    static PNGManager* instance = new PNGManager();
    return instance;
}

PNGManager::~PNGManager()
{
    for (PNGObject* object : m_objects)
        delete object;
}

std::string PNGManager::CacheName(const char* fileName)
{
    std::string name = fileName ? fileName : "";
    LowerLastComponent(&name);
    if (m_localisedNames.empty())
        m_localisedNames = {"title1.png", "ui2.png", "ui_text.png"};
    for (const std::string& localised : m_localisedNames) {
        const size_t at = name.find(localised);
        if (at == std::string::npos)
            continue;
        // With language code "en", "Art/ui2.png" becomes "Art/en_ui2.png". The match may lie
        // anywhere in the name, so a name already in cache form would get a second prefix; pass
        // the original name to Load and ReleaseByName.
        name.insert(at, std::string(UserDataManager::GetInstance()->GetLanguageCode()) + "_");
        break;
    }
    return name;
}

PNGObject* PNGManager::Find(const std::string& name) const
{
    for (PNGObject* object : m_objects) {
        if (object->name == name)
            return object;
    }
    return nullptr;
}

PNGObject* PNGManager::Load(const char* fileName)
{
    if (!fileName)
        return nullptr;
    const std::string name = CacheName(fileName);
    PNGObject* object = Find(name);
    if (!object) {
        object = new PNGObject();
        if (!object->Load(name.c_str())) {
            delete object;
            return nullptr;
        }
        // Only a loaded object joins the list, so a failed image is tried again at the next
        // request.
        m_objects.push_back(object);
    }
    ++object->referenceCount;
    return object;
}

void PNGManager::ReleaseByName(const char* fileName)
{
    if (!fileName)
        return;
    if (PNGObject* object = Find(CacheName(fileName)))
        Release(object);
}

void PNGManager::Release(PNGObject* object)
{
    // Searching by pointer first means a null or unknown object is ignored without being
    // dereferenced.
    auto found = std::find(m_objects.begin(), m_objects.end(), object);
    if (found == m_objects.end())
        return;
    if (--object->referenceCount >= 1)
        return;
    m_objects.erase(found);
    object->Release();
    delete object;
}

void PNGManager::ReleaseAll()
{
    for (PNGObject* object : m_objects) {
        object->ForgetTexture();
        delete object;
    }
    m_objects.clear();
}
