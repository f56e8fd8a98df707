/*
 * Turns one achievement record into a definition by reading its fields strictly in file order; the
 * completed and rewarded marks are reset to 0 here and set by the table loader afterwards.
 */
#include "game/foundation/tables/AchievementDefinition.h"

#include "game/foundation/tables/TableFieldSource.h"

void AchievementDefinition::Read(TableFieldSource& source)
{
    *this = AchievementDefinition();
    id = source.ReadInt32();
    conditionKind = source.ReadUInt8();
    conditionMode = source.ReadInt32();
    target = source.ReadInt32();
    rewardKind = source.ReadUInt8();
    rewardAmount = source.ReadInt32();
    source.ReadBytes(sizeof name, name);
    source.ReadBytes(sizeof description, description);
    name[sizeof name - 1] = '\0';
    description[sizeof description - 1] = '\0';
    source.SkipBytes(32);
}
