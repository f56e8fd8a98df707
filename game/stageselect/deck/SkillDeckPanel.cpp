#include "game/stageselect/deck/SkillDeckPanel.h"

#include "engine/platform/net/VtHttpDownload.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/stageselect/deck/DeckSlotButton.h"
#include "game/stageselect/deck/SkillNameLabel.h"

SkillDeckPanel::SkillDeckPanel() = default;

SkillDeckPanel::~SkillDeckPanel()
{
    Release();
}

bool SkillDeckPanel::Init(double listX, double listY, double deckX, double deckY)
{
    m_listX = listX;
    m_listY = listY;
    m_deckX = deckX;
    m_deckY = deckY;
    return true;
}

void SkillDeckPanel::Update() {}

void SkillDeckPanel::Draw() {}

void SkillDeckPanel::DrawDeck() {}

void SkillDeckPanel::Touch() {}

int SkillDeckPanel::SelectFirstOwned()
{
    return m_selected;
}

void SkillDeckPanel::Release() {}

const DeckSlotButton* SkillDeckPanel::GetSkillCard(int /*index*/) const
{
    return nullptr;
}

const DeckSlotButton* SkillDeckPanel::GetDeckSlot(int /*index*/) const
{
    return nullptr;
}

int SkillDeckPanel::PackPrice(int pricePerUse, int count)
{
    return pricePerUse * count;
}
