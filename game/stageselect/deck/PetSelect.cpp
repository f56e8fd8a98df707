#include "game/stageselect/deck/PetSelect.h"

#include "game/foundation/ui/Scroll.h"
#include "game/stageselect/deck/PetObject.h"
#include "game/units/UnitCharacter.h"

PetSelect::PetSelect() = default;

PetSelect::~PetSelect() = default;

bool PetSelect::Init(const VtPoint& /*listOrigin*/, const VtPoint& descriptionOrigin, int flag)
{
    m_descriptionOrigin = descriptionOrigin;
    m_flag = flag;
    return true;
}

void PetSelect::Draw() {}

void PetSelect::DrawDescription() {}

void PetSelect::Update() {}

void PetSelect::Release() {}

bool PetSelect::Touch()
{
    return false;
}

void PetSelect::DrawStats() {}

const PetObject* PetSelect::GetCard(int index) const
{
    return index >= 0 && index < GetCardCount() ? m_cards[static_cast<size_t>(index)].get() : nullptr;
}
