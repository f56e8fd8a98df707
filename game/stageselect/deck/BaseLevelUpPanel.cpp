#include "game/stageselect/deck/BaseLevelUpPanel.h"

#include "game/foundation/tables/LevelUpRow.h"
#include "game/foundation/ui/ButtonObject.h"

BaseLevelUpPanel::BaseLevelUpPanel() = default;

BaseLevelUpPanel::~BaseLevelUpPanel()
{
    Release();
}

bool BaseLevelUpPanel::Init(const VtPoint& pageOrigin, const VtPoint& stripOrigin)
{
    m_pageOrigin = pageOrigin;
    m_stripOrigin = stripOrigin;
    return true;
}

void BaseLevelUpPanel::Update() {}

void BaseLevelUpPanel::Draw() {}

void BaseLevelUpPanel::DrawDescription() {}

bool BaseLevelUpPanel::Touch()
{
    return false;
}

void BaseLevelUpPanel::Release() {}

int BaseLevelUpPanel::NextLevelPrice(const LevelUpRow& row, int level)
{
    return row.basePrice + row.pricePerLevel * level;
}

int BaseLevelUpPanel::EffectValue(const LevelUpRow& row, int /*type*/, int level)
{
    return level * row.effectPerLevel;
}
