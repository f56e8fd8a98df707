/*
 * Chooses the e-mail text by viewer; account 12, if a guest, shows to others as "guest-12".
 */
#include "tools/local_world/store/ShownEmail.h"

#include "tools/local_world/store/WorldStore.h"

namespace localworld {

std::string ShownEmail::Of(WorldStore& store, const AccountRecord& shown, int viewerSeq)
{
    if (shown.seq == viewerSeq || !store.IsGuest(shown.seq))
        return shown.email;
    return "guest-" + std::to_string(shown.seq);
}

} // namespace localworld
