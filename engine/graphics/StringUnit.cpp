/*
 * Renders one text through either the TrueType or the system font and holds the result until its
 * references are gone. The font kind read at construction picks the path in Create, and a failed
 * TrueType attempt switches the unit to the system font. The getters then go by that kind together
 * with the matching pointer, so they answer with empty values while nothing is rendered.
 */
#include "engine/graphics/StringUnit.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtSystemFont.h"
#include "engine/graphics/VtSystemFontUnit.h"
#include "engine/graphics/VtTrueTypeFont.h"
#include "engine/graphics/VtTrueTypeFontUnit.h"
#include "engine/platform/files/VtFile.h"
#include "game/foundation/player/UserDataManager.h"

#include <string>

namespace {

constexpr const char* kTrueTypeFontFile = "PoetsenOne-Regular.otf";
constexpr const char* kAttachFolder = "attach";
constexpr float kSystemFontStroke = 1.5f;

// "<save folder>/<language>/attach" when it exists, else empty (the bundle's font is used).
std::string AttachFolder()
{
    const UserDataManager* player = UserDataManager::GetInstance();
    const std::string saveFolder = player->GetSaveFolderPath();
    // Without this return the path would start with "/" and the language, at the root of the file
    // system.
    if (saveFolder.empty())
        return std::string();
    const std::string languageFolder = saveFolder + "/" + player->GetLanguageCode();
    if (!VtFile::GetInstance()->File_Exist(languageFolder.c_str(), kAttachFolder))
        return std::string();
    return languageFolder + "/" + kAttachFolder;
}

} // namespace

StringUnit::StringUnit() : m_fontKind(StringManager::GetInstance()->GetFontKind()) {}

StringUnit::~StringUnit() = default;

void StringUnit::Create(const VtRect& box, const char* text, int32_t alignment, const VtGraphic_Color& color,
                        int32_t fontSize, float)
{
    // Only kept here: neither font is given this colour when it renders.
    m_color = color;
    if (m_fontKind == 1) {
        CreateTrueType(box, text, alignment, fontSize);
        if (m_trueTypeUnit)
            return;
        // IsSystemFont is false while the kind is 1, so without this change the getters would
        // ignore the system-font unit made below.
        m_fontKind = 0;
    }
    // A unit of its own: a shared one would be freed under the other holder by Release.
    m_systemFontUnit = VtSystemFont::GetInstance()->CreateUnit(VtSystemFont::kFontName, box, fontSize - 1.0, alignment,
                                                               text, kSystemFontStroke);
}

void StringUnit::CreateTrueType(const VtRect& box, const char* text, int32_t alignment, int32_t fontSize)
{
    const VtGraphic_Color white = VtGraphic_Color::Make(1.0, 1.0, 1.0);
    const std::string folder = AttachFolder();
    VtTrueTypeFont* fonts = VtTrueTypeFont::GetInstance();
    // AttachFolder shows only that the folder exists, so the font file in it needs its own check
    // before the bundle's font is passed over.
    if (!folder.empty() && VtFile::GetInstance()->File_Exist(folder.c_str(), kTrueTypeFontFile))
        m_trueTypeUnit = fonts->CreateFromFolder(box, fontSize, alignment, white, folder.c_str(), kTrueTypeFontFile,
                                                 text, 0, 0, nullptr);
    else
        m_trueTypeUnit =
            fonts->CreateFromBundle(box, fontSize, alignment, white, kTrueTypeFontFile, text, 0, 0, nullptr);
}

bool StringUnit::Release(bool force)
{
    // The count starts at 0 and Create leaves it there, so each holder must have called
    // AddReference. With two holders the first Release leaves 1 and returns false, and the second
    // reaches 0 and frees.
    --m_referenceCount;
    if (m_referenceCount > 0 && !force)
        return false;
    if (m_systemFontUnit)
        VtSystemFont::GetInstance()->Delete(m_systemFontUnit);
    if (m_trueTypeUnit)
        VtTrueTypeFont::GetInstance()->Delete(m_trueTypeUnit);
    m_systemFontUnit = nullptr;
    return true;
}

bool StringUnit::IsSystemFont() const
{
    // The pointer test keeps this false before Create and after a rendering that gave no unit.
    return m_fontKind != 1 && m_systemFontUnit;
}

bool StringUnit::IsTrueType() const
{
    return m_fontKind == 1 && m_trueTypeUnit;
}

VtPoint StringUnit::GetSize() const
{
    if (IsTrueType())
        return VtPoint::Make(m_trueTypeUnit->GetInkRect().width, m_trueTypeUnit->GetInkRect().height);
    if (IsSystemFont())
        return m_systemFontUnit->GetStringSize();
    return VtPoint();
}

VtRect StringUnit::GetRect() const
{
    if (IsTrueType())
        return m_trueTypeUnit->GetRect();
    if (IsSystemFont())
        return m_systemFontUnit->GetRect();
    return VtRect();
}

double StringUnit::GetFontSize() const
{
    if (IsTrueType())
        return m_trueTypeUnit->GetFontSize();
    if (IsSystemFont())
        return m_systemFontUnit->GetFontSize();
    return 0.0;
}

const char* StringUnit::GetText() const
{
    if (IsTrueType())
        return m_trueTypeUnit->GetText();
    if (IsSystemFont())
        return m_systemFontUnit->GetText();
    // Null, unlike an empty text, so a caller must test it before building a std::string from it.
    return nullptr;
}

int32_t StringUnit::GetAlign() const
{
    if (IsTrueType())
        return m_trueTypeUnit->GetAlign();
    if (IsSystemFont())
        return m_systemFontUnit->GetAlign();
    return 0;
}
