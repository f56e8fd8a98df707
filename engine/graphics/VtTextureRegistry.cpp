/*
 * Takes named textures out of a shared list and destroys them together with their names.
 */
#include "engine/graphics/VtTextureRegistry.h"

#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/platform/system/VtLinkedListTemplateP.h"

#include <cstdlib>

VtTextureRegistry::VtTextureRegistry() : m_list(new VtLinkedListTemplateP<TAG_VtTextureRegistry_Entry>(2, false)) {}

VtTextureRegistry* VtTextureRegistry::GetInstance()
{
    static VtTextureRegistry* instance = new VtTextureRegistry();
    return instance;
}

void VtTextureRegistry::Delete(TAG_VtTextureRegistry_Entry* entry)
{
    bool found = false;
    m_list->Lock();
    for (; !m_list->IsEnd() && !found; m_list->Next()) {
        if (m_list->Current() == entry) {
            m_list->RemoveCurrent();
            found = true;
        }
    }
    m_list->Unlock();
    // Entries are compared by address, so an unlisted one is never dereferenced. The name is
    // released with free and therefore has to come from malloc or strdup.
    if (!found)
        return;
    std::free(entry->name);
    delete entry->texture;
    delete entry;
}

