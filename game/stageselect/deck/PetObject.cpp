#include "game/stageselect/deck/PetObject.h"

#include "game/foundation/ui/ButtonObject.h"

PetObject::PetObject() = default;

PetObject::~PetObject()
{
    Release();
}

bool PetObject::Init(PetRecord* pet, double x, double y)
{
    m_pet = pet;
    m_rect = VtRect::Make(x, y, 0.0, 0.0);
    return true;
}

void PetObject::Draw() {}

void PetObject::Release()
{
    m_pet = nullptr;
}

bool PetObject::Touch()
{
    return false;
}

bool PetObject::IsClicked()
{
    return false;
}

void PetObject::DrawDescription() const {}

void PetObject::ClearTouch() {}
