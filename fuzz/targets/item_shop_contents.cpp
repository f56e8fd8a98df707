// The item shop contents file read into the shop's catalogue, then every entry looked up.
#include "fuzz/FuzzEnvironment.h"
#include "game/items/shop/ItemShopContents.h"
#include "game/items/shop/ItemShopContentsList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    ItemShopContentsList contents;
    if (!contents.Read(data, size))
        return 0;
    for (int kind = 0; kind < ItemShopContentsList::kKinds; ++kind) {
        for (int i = 0; i < contents.GetCount(kind); ++i) {
            const ItemShopContents* entry = contents.Get(kind, i);
            if (contents.Find(entry->shopSequenceNumber) == nullptr)
                __builtin_trap();
        }
    }
    return 0;
}
