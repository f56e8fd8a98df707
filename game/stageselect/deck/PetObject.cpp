/*
 * Builds a pet card from a player record and draws it in the coordinates of the scrolled row. Init
 * looks up the pet's texts, renders the name once and creates the button; Draw then reads level
 * and chosen state from the record each time, so those follow the player data. The m_selected flag
 * is separate: the owner sets it, and it does not affect how the card is drawn. Release gives back
 * the rendered name and forgets the record, after which Draw does nothing.
 */
#include "game/stageselect/deck/PetObject.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/GameTextRecord.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/stageselect/deck/DeckSheet.h"

#include <algorithm>

namespace {

constexpr int kFrameAnimation = 25;
constexpr int kButtonAnimation = 27;
constexpr int kChosenButtonAnimation = 29;
constexpr int kPortraitBoxAnimation = 16;
constexpr int kLevelSymbol = 28;
constexpr int kLevelFont = 10;
constexpr int kPetNameFontSize = 24;
constexpr int kPetDescriptionFontSize = 18;
constexpr const char* kNoName = "No Name";
constexpr const char* kNoDescription = "Empty Description...";
const VtGraphic_Color kBlack = VtGraphic_Color::Make(0.0, 0.0, 0.0);

// The text without its first line break.
std::string WithoutFirstBreak(const char* text)
{
    std::string line = text;
    // Only one break goes, so a text of three lines becomes two, with the first two joined without
    // a space.
    const size_t at = line.find('\n');
    if (at != std::string::npos)
        line.erase(at, 1);
    return line;
}

} // namespace

PetObject::PetObject() = default;

PetObject::~PetObject()
{
    Release();
}

// The pet must not be null, since its type and level are read here. Call it once per card: a
// second call without Release would lose the rendered name.
bool PetObject::Init(PetRecord* pet, double x, double y)
{
    m_pet = pet;
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_pageSprites = atlas->Get(kSheetUi1);
    m_portraitSprites = atlas->Get(kSheetCharacterShop);
    const VtRect card = DeckSheet::FirstFrame(m_pageSprites, kFrameAnimation);
    m_rect = VtRect::Make(x, y, card.width, card.height);
    const VtRect button = DeckSheet::FirstFrame(m_pageSprites, kButtonAnimation);
    m_button = std::make_unique<ButtonObject>();
    // Centred across the card, with its bottom edge 15 above the card's: a button 120 wide on a
    // card 200 wide starts 40 in.
    m_button->Create(x + (card.width - button.width) / 2, y + card.height - button.height - 15, button.width,
                     button.height, true);
    const GameTextRecord* text = GameDataTable::GetInstance()->FindGameText(pet->petType);
    m_nameText = text ? WithoutFirstBreak(text->name) : kNoName;
    m_description = text ? text->text : kNoDescription;
    m_name =
        StringManager::GetInstance()->CreateString(VtRect::Make(0, 0, text ? 150 : 145, 30), m_nameText.c_str(),
                                                   StringManager::kAlignLeft, kWhite, kPetNameFontSize, 0.0f, false);
    atlas->SetupPetSprite(pet->petType, pet->petLevel);
    return true;
}

// The name is a raw pointer owned through StringManager, so it must be returned there. Each
// pointer is cleared afterwards, which lets the destructor run this again after an explicit call.
void PetObject::Release()
{
    if (m_button)
        m_button->Release();
    m_button.reset();
    if (m_name)
        StringManager::GetInstance()->ReleaseString(m_name);
    m_name = nullptr;
    m_pet = nullptr;
}

bool PetObject::Touch()
{
    return m_button && m_button->Touch();
}

bool PetObject::IsClicked()
{
    return m_button && m_button->IsClicked();
}

void PetObject::ClearTouch()
{
    if (m_button)
        m_button->ClearState();
}

void PetObject::Draw()
{
    // The record test also covers the button used below without a check, as Init sets both and
    // Release clears both.
    if (!m_pageSprites || !m_pet)
        return;
    const VtRect frame = DeckSheet::FirstFrame(m_pageSprites, kFrameAnimation);
    // Subtracting the first frame's own offset puts its visible corner, not its origin, on the
    // card's corner.
    m_pageSprites->DrawAnimation(kFrameAnimation, TimeManager::Now(), 0, m_rect.x - frame.x, m_rect.y - frame.y, 0, 0,
                                 0, 1, 1, 1, SpriteDataManager::kFlipNone);
    DrawPortrait();
    if (m_name) {
        StringManager* strings = StringManager::GetInstance();
        // The black copy goes first, one unit off in both directions, so it shows as an edge
        // behind the white name.
        strings->DrawStringColor(VtPoint::Make(m_rect.x + 9, m_rect.y + 12), m_name, kBlack);
        strings->DrawStringColor(VtPoint::Make(m_rect.x + 8, m_rect.y + 13), m_name, kWhite);
    }
    const VtRect button = m_button->GetRect();
    // Each look is followed by its pressed version: 27 and 28 for a pet not chosen, 29 and 30 for
    // the chosen one.
    const int look = (m_pet->selected ? kChosenButtonAnimation : kButtonAnimation) + (m_button->IsDown() ? 1 : 0);
    m_pageSprites->DrawAnimation(look, TimeManager::Now(), 0, button.x, button.y, 0, 0, 0, 1, 1, 1,
                                 SpriteDataManager::kFlipNone);
    m_button->Draw();
    DrawLevel();
}

// Scaled down when the page's portrait box is larger than 150 by 100.
void PetObject::DrawPortrait() const
{
    if (!m_portraitSprites)
        return;
    const VtRect box = DeckSheet::FirstFrame(m_pageSprites, kPortraitBoxAnimation);
    double scale = 1.0;
    // The smallest ratio keeps the proportions, and the 1.0 prevents enlarging: a box of 300 by
    // 100 gives 0.5. An empty box skips the division and keeps full size.
    if (box.width > 0 && box.height > 0)
        scale = std::min({150.0 / box.width, 100.0 / box.height, 1.0});
    // Pet types count from 1, animations from 0.
    const int animation = m_pet->petType - 1;
    m_portraitSprites->DrawAnimation(animation, TimeManager::Now(), 0, m_rect.x, m_rect.y + 10, 0, 0, 0, scale, scale,
                                     1, SpriteDataManager::kFlipLeftRight);
}

// The level symbol and the level, the pair centred in the card, 50 below its top.
void PetObject::DrawLevel() const
{
    NumberFont* numbers = NumberFont::GetInstance();
    const VtRect label = m_pageSprites->GetSymbolRect(kLevelSymbol);
    const double width = label.width + numbers->MeasureNumber(kLevelFont, m_pet->petLevel, 0).width;
    // With a card 200 wide, a symbol of 30 and a number of 20, the pair starts at 75 and the
    // number at 105.
    const double x = m_rect.x + (m_rect.width - width) / 2;
    m_pageSprites->DrawSymbol(kLevelSymbol, x, m_rect.y + 50, 0, 0, 0, 1.0, 0);
    numbers->DrawNumber(kLevelFont, NumberFont::kAlignLeft, static_cast<float>(x + label.width),
                        static_cast<float>(m_rect.y + 50), m_pet->petLevel, 0);
}

void PetObject::DrawDescription() const
{
    // Drawn from a fixed local origin, so the caller must set the translation first, as
    // PetSelect::DrawDescription does.
    const VtRect strip = DeckSheet::FirstFrame(m_pageSprites, DeckSheet::kStripAnimation);
    StringManager::GetInstance()->DrawText(VtRect::Make(25, 0, strip.width - 40, strip.height - 20),
                                           m_description.c_str(), StringManager::kAlignLeft, kWhite,
                                           kPetDescriptionFontSize, 0.0f, true);
}
