/*
 * Holds and draws the name and description text of one character. Build makes both strings through
 * StringManager, Draw stacks them with the name on top, and Release, also run by the destructor,
 * gives them back. A second Build needs a Release before it, because Build replaces the string
 * pointers without releasing them.
 */
#include "game/stageselect/deck/ArmyDescription.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/text/TextScript.h"

#include <cstring>
#include <string>

namespace {

constexpr int kNameFontSize = 22;
const VtRect kTextBox = VtRect::Make(0, 0, 210, 90);
const VtGraphic_Color kBlack = VtGraphic_Color::Make(0.0, 0.0, 0.0);

} // namespace

ArmyDescription::~ArmyDescription()
{
    Release();
}

int ArmyDescription::FontSizeFor(int byteLength)
{
    // The length is in bytes, so a character of several bytes counts more than once. 50 bytes give
    // size 15, 51 give 14 and 101 give 12.
    if (byteLength >= 101)
        return 12;
    if (byteLength >= 71)
        return 13;
    if (byteLength >= 51)
        return 14;
    return 15;
}

bool ArmyDescription::Build(const CharacterProperty* record)
{
    if (!record)
        return false;
    m_record = record;
    const std::string key = "desc_army_" + std::to_string(record->GetTextNumber());
    const char* text = TextScript::GetInstance()->GetText(key.c_str());
    StringManager* strings = StringManager::GetInstance();
    const int fontSize = FontSizeFor(static_cast<int>(std::strlen(text)));
    m_descriptionText = strings->CreateString(kTextBox, text, StringManager::kAlignLeft, kBlack, fontSize, 0.0f, true);
    m_nameText =
        strings->CreateString(kTextBox, record->name, StringManager::kAlignLeft, kWhite, kNameFontSize, 0.0f, false);
    return true;
}

void ArmyDescription::Draw() const
{
    StringManager* strings = StringManager::GetInstance();
    double nameHeight = 0.0;
    if (m_nameText) {
        // A black copy one unit lower is drawn first and shows as a shadow under the white name.
        strings->DrawStringColor(VtPoint::Make(0, 6), m_nameText, kBlack);
        strings->DrawStringColor(VtPoint::Make(0, 5), m_nameText, kWhite);
        nameHeight = m_nameText->GetSize().y;
    }
    // With no name the height stays 0 and the text starts at 5.
    if (m_descriptionText)
        strings->DrawString(VtPoint::Make(0, nameHeight + 5), m_descriptionText);
}

void ArmyDescription::Release()
{
    StringManager* strings = StringManager::GetInstance();
    if (m_descriptionText)
        strings->ReleaseString(m_descriptionText);
    if (m_nameText)
        strings->ReleaseString(m_nameText);
    // Cleared so that a second Release does not return the same strings again.
    m_descriptionText = nullptr;
    m_nameText = nullptr;
}
