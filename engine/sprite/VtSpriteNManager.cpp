/*
 * Creates, owns and deletes sprite sets, keeping the loaded ones in one list that releases and
 * symbol searches walk.
 */
#include "engine/sprite/VtSpriteNManager.h"

#include "engine/sprite/VtSpriteNData.h"

#include <algorithm>

VtSpriteNManager* VtSpriteNManager::GetInstance()
{
    static VtSpriteNManager* instance = new VtSpriteNManager();
    return instance;
}

VtSpriteNManager::~VtSpriteNManager()
{
    ReleaseAll();
}

VtSpriteNData* VtSpriteNManager::Load(const char* fileName)
{
    VtSpriteNData* set = new VtSpriteNData();
    // A set joins the list only after a successful load, so a failed one is deleted here and never
    // seen by the searches.
    if (!set->Load(fileName)) {
        set->Release(false);
        delete set;
        return nullptr;
    }
    m_sets.push_back(set);
    return set;
}

void VtSpriteNManager::Release(VtSpriteNData* set)
{
    auto found = std::find(m_sets.begin(), m_sets.end(), set);
    // A pointer not in the list, such as null, is ignored before anything dereferences it.
    if (found == m_sets.end())
        return;
    m_sets.erase(std::remove(m_sets.begin(), m_sets.end(), set), m_sets.end());
    set->Release(true);
    delete set;
}

void VtSpriteNManager::ReleaseAll()
{
    for (VtSpriteNData* set : m_sets) {
        set->Release(false);
        delete set;
    }
    m_sets.clear();
}

VtSpriteNImage* VtSpriteNManager::FindImageForSymbol(const VtSpriteNSymbol* symbol) const
{
    if (!symbol)
        return nullptr;
    for (VtSpriteNData* set : m_sets) {
        for (int i = 0; i < set->GetSymbolCount(); ++i) {
            // Matches by address, since symbol indexes repeat from set to set.
            if (set->GetSymbol(i) == symbol)
                return set->GetImage(symbol->imageIndex);
        }
    }
    return nullptr;
}
