/*
 * Answers catalogue lookups from a single list that is shared by all shop pages. The list and its
 * loaded flag live outside the class, so they outlast any page, while m_ready belongs to one page
 * and is set by its own read call. The lookups never load anything themselves, so
 * ReadItemShopContentsList has to run before they can find entries.
 */
#include "game/items/EquipmentShop.h"

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/TableFields.h"
#include "game/items/ItemShopContentsList.h"

#include <string>

namespace {

// The catalogue of the whole run.
ItemShopContentsList& Contents()
{
    // Built on the first call, so it exists whenever a caller reaches it.
    static ItemShopContentsList contents;
    return contents;
}

bool g_contentsLoaded = false;

} // namespace

EquipmentShop::EquipmentShop() = default;

EquipmentShop::~EquipmentShop()
{
    Release();
}

void EquipmentShop::SetTab(int tab)
{
    SetPreview(tab);
}

void EquipmentShop::ReadItemShopContentsList()
{
    if (!g_contentsLoaded) {
        const std::string path = std::string(UserDataManager::GetInstance()->GetSaveFolderPath()) + "/bin/sicl.bin";
        std::string bytes;
        if (!TableFields::ReadFile(path, &bytes))
            return;
        if (!Contents().Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            VtDebug_Log("EquipmentShop::ReadItemShopContentsList() Checksum error!!!!!");
        g_contentsLoaded = true;
    }
    m_ready = true;
}

const ItemShopContents* EquipmentShop::FindShopContents(int shopSequenceNumber)
{
    return Contents().Find(shopSequenceNumber);
}

int EquipmentShop::GetShopContentsCount(int kind)
{
    return Contents().GetCount(kind);
}

const ItemShopContents* EquipmentShop::GetShopContents(int kind, int position)
{
    return Contents().Get(kind, position);
}
