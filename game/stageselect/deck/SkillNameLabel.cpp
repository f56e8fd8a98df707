/*
 * Renders a skill's name and description into cached strings and draws them on the name plate.
 * Build looks the skill up, lays the texts out in a box the size of the plate symbol, then moves
 * that box to the place the plate animation gives. Draw only reads the stored box and the two
 * strings, and does nothing until a name exists. The strings come from StringManager and are
 * handed back by Release, which the destructor also calls.
 */
#include "game/stageselect/deck/SkillNameLabel.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/sprite/VtSpriteNAnimation.h"
#include "engine/sprite/VtSpriteNFrame.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"

namespace {

constexpr int kPlateSymbol = 122;
constexpr int kPlateAnimation = 3;
constexpr size_t kPlateLayer = 23;
constexpr int kNameFontSize = 22;
constexpr int kDescriptionFontSize = 15;
const VtGraphic_Color kShadow = VtGraphic_Color::Make(0.2, 0.2, 0.2);
const VtGraphic_Color kBlack = VtGraphic_Color::Make(0.0, 0.0, 0.0);

// Where layer 23 of the plate animation's first frame sits; the origin when it is missing.
VtPoint PlatePosition(const SpriteDataManager* sprites)
{
    // Each link may be missing: the sprites, the animation, its steps, the frame or the layer.
    // Layer 23 needs at least 24 layers.
    const VtSpriteNAnimation* animation = sprites ? sprites->GetAnimation(kPlateAnimation) : nullptr;
    const VtSpriteNFrame* frame = animation && !animation->steps.empty() ? animation->steps.front().frame : nullptr;
    if (!frame || frame->layers.size() <= kPlateLayer)
        return VtPoint();
    return frame->layers[kPlateLayer].position;
}

} // namespace

SkillNameLabel::~SkillNameLabel()
{
    Release();
}

bool SkillNameLabel::Build(int skillIndex, SpriteDataManager* sprites)
{
    // No selection counts as success with no texts, and Draw then shows nothing.
    if (skillIndex == -1)
        return true;
    const SkillProperty* skill = GameDataTable::GetInstance()->GetSkill(skillIndex);
    const VtRect plate = sprites ? sprites->GetSymbolRect(kPlateSymbol) : VtRect();
    // Sized from the plate but kept at the origin while the texts are laid out; the position is
    // filled in at the end. Without sprites the size comes from a default VtRect.
    m_rect = VtRect::Make(0, 0, plate.width, plate.height);
    if (!skill)
        return false;
    StringManager* strings = StringManager::GetInstance();
    m_nameText =
        strings->CreateString(m_rect, skill->name, StringManager::kAlignLeft, kWhite, kNameFontSize, 0.0f, false);
    if (!m_nameText)
        return false;
    // The description gets the height the name leaves: a plate 80 high and a name 26 high leave
    // 54. The name must therefore be rendered first.
    const VtRect descriptionBox = VtRect::Make(0, 0, m_rect.width, m_rect.height - m_nameText->GetSize().y);
    m_descriptionText = strings->CreateString(descriptionBox, skill->description, StringManager::kAlignLeft, kWhite,
                                              kDescriptionFontSize, 0.0f, true);
    const VtPoint at = PlatePosition(sprites);
    // Insets the texts 6 right and 2 down from the plate layer's position.
    m_rect.x = at.x + 6;
    m_rect.y = at.y + 2;
    return true;
}

void SkillNameLabel::Draw() const
{
    if (!m_nameText)
        return;
    StringManager* strings = StringManager::GetInstance();
    // The shadow lies one unit right of and below the name, and is drawn first so that the white
    // text covers it.
    strings->DrawStringColor(VtPoint::Make(m_rect.x + 1, m_rect.y + 4), m_nameText, kShadow);
    strings->DrawStringColor(VtPoint::Make(m_rect.x, m_rect.y + 3), m_nameText, kWhite);
    if (!m_descriptionText)
        return;
    const double nameHeight = m_nameText->GetSize().y;
    const double boxHeight = m_rect.height - nameHeight;
    // Centres the description in the space below the name. With the box at y = 100 and 80 high, a
    // name of 26 and a description of 30, it starts at 100 + 26 + (54 - 30) / 2 = 138.
    const double y = m_rect.y + nameHeight + (boxHeight - m_descriptionText->GetSize().y) / 2;
    strings->DrawStringColor(VtPoint::Make(m_rect.x, y), m_descriptionText, kBlack);
}

void SkillNameLabel::Release()
{
    StringManager* strings = StringManager::GetInstance();
    if (m_nameText)
        strings->ReleaseString(m_nameText);
    if (m_descriptionText)
        strings->ReleaseString(m_descriptionText);
    // Nulling both pointers makes a second Release, such as the destructor's, do nothing, and Draw
    // then returns early.
    m_nameText = nullptr;
    m_descriptionText = nullptr;
}
