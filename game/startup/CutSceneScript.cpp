// Reading the movie scripts (ROOT > SCENE_DATA > FLOW, times in milliseconds) and the
// credit list "credit.xml" (ROOT > FLOW with TYPE, TEXT and ARMY), which lays the roll out
// from the bottom of the screen and starts it scrolling.

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/ScriptFile.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/Tween.h"
#include "game/startup/CutScene.h"

#include <tinyxml.h>

#include <cstdio>

namespace {

// Extra space above a heading, on top of the gap the entry before it has already left.
constexpr double kHeadingSpace = 60.0;
constexpr double kLineGap = 30.0;
constexpr double kArmyX = 170.0;
// The duration is fixed whatever the length of the list, so a longer credit list scrolls faster.
constexpr float kRollSeconds = 120.0f;

// TinyXML leaves the value untouched when the attribute is missing or is not a number, so both
// cases give 0. A FLOW without FLOW_TYPE therefore reads as an animation.
int IntAttribute(const TiXmlElement* element, const char* name)
{
    int value = 0;
    element->QueryIntAttribute(name, &value);
    return value;
}

// Dividing by a float keeps the fraction: 1500 gives 1.5, where integer division would give 1.
float Seconds(const TiXmlElement* element, const char* name)
{
    return IntAttribute(element, name) / 1000.0f;
}

// Attribute() returns null for a missing attribute, and a std::string must not be built from null,
// hence the test. Longer text is cut, not rejected.
std::string TextAttribute(const TiXmlElement* element, const char* name, size_t longest)
{
    const char* text = element->Attribute(name);
    return text ? std::string(text).substr(0, longest) : std::string();
}

// Reads only the attributes that belong to the type; the other fields keep their defaults.
std::unique_ptr<CutSceneFlow> ReadFlow(const TiXmlElement* element)
{
    auto flow = std::make_unique<CutSceneFlow>();
    flow->type = IntAttribute(element, "FLOW_TYPE");
    switch (flow->type) {
    case CutSceneFlow::kAnimation:
        flow->animation = IntAttribute(element, "ANI_INDEX");
        flow->moveType = IntAttribute(element, "MOVE_TYPE");
        flow->fadeType = IntAttribute(element, "FADE_TYPE");
        flow->fadeTime = Seconds(element, "FADE_TIME");
        // The fade time has to be read first because the wait includes it: FADE_TIME 500 and
        // WAIT_TIME 2000 give a fade of 0.5 and a wait of 2.5.
        flow->wait = Seconds(element, "WAIT_TIME") + flow->fadeTime;
        break;
    case CutSceneFlow::kSound:
        flow->sound = IntAttribute(element, "SOUND");
        flow->play = IntAttribute(element, "SOUNDPLAY");
        flow->soundDelay = Seconds(element, "SOUNDDELAY");
        flow->soundFade = Seconds(element, "SOUNDFADE");
        break;
    case CutSceneFlow::kWait:
        flow->wait = Seconds(element, "WAIT_TIME");
        break;
    case CutSceneFlow::kBlackFade:
        flow->fadeTime = Seconds(element, "FADE_TIME");
        flow->wait = Seconds(element, "WAIT_TIME") + flow->fadeTime;
        break;
    case CutSceneFlow::kCaption:
        flow->text = TextAttribute(element, "TEXTSCRIPT", CutSceneFlow::kLongestText);
        flow->wait = Seconds(element, "WAIT_TIME");
        break;
    // Credits, markers and unknown types carry no data here, but the element is still returned so
    // it keeps its place in the script, with a wait of 0.
    default:
        break;
    }
    return flow;
}

// Without a sheet the height is 0, so the layout goes on with the gaps alone. The frame number is
// narrowed to eight bits, so only 0 to 255 stay distinct.
double FrameHeight(SpriteDataManager* sprites, int frame)
{
    return sprites ? sprites->GetFrameRect(static_cast<uint8_t>(frame)).height : 0.0;
}

} // namespace

// Only the opening goes through the localized file name. The empty string for any other scene
// makes ReadScript fail before it looks for a file.
std::string CutScene::GetScriptName()
{
    if (RequestedScene == kOpening)
        return UserDataManager::GetInstance()->GetLocalizedFileName("opening.xml", true);
    if (RequestedScene == kEnding)
        return "ending.xml";
    return "";
}

bool CutScene::ReadScript()
{
    const std::string name = GetScriptName();
    std::string folder;
    std::string file;
    if (name.empty() || !ScriptFile::Locate(name, &folder, &file)) {
        VtDebug_Log("CutScene::ReadScript() : no script for movie %d", RequestedScene);
        return false;
    }
    std::string text;
    ScriptFile::Read(folder, file, &text);
    TiXmlDocument document;
    if (!ScriptFile::Parse(text, &document)) {
        VtDebug_Log("CutScene::ReadScript() : %s", document.ErrorDesc());
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement("ROOT");
    // A missing ROOT or SCENE_DATA reaches ReadFlows as null and adds nothing; the script still
    // counts as read.
    ReadFlows(root ? root->FirstChildElement("SCENE_DATA") : nullptr);
    return true;
}

// Appends in document order and does not clear m_flows first.
void CutScene::ReadFlows(const TiXmlElement* sceneData)
{
    for (const TiXmlElement* element = sceneData ? sceneData->FirstChildElement("FLOW") : nullptr; element;
         element = element->NextSiblingElement("FLOW"))
        m_flows.push_back(ReadFlow(element));
}

// The old list goes first, so a failed read leaves the credits empty and the roll is not started.
void CutScene::ReadCredit()
{
    m_credits.clear();
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    atlas->Get(kSheetCreditText);
    // Only the photo sheet is kept, since the army entries below take their height from its
    // frames.
    SpriteDataManager* frames = atlas->Get(kSheetPhoto);
    atlas->Get(kSheetArmy);
    atlas->SetupHeroSprites();
    std::string folder;
    std::string file;
    std::string text;
    if (!ScriptFile::LocateInBundle("credit.xml", &folder, &file) || !ScriptFile::Read(folder, file, &text)) {
        VtDebug_Log("CutScene::ReadCredit() if( NULL == pBuffer )");
        return;
    }
    TiXmlDocument document;
    if (!ScriptFile::Parse(text, &document)) {
        VtDebug_Log("CutScene::ReadCredit() document.LoadFile Error : %s", document.ErrorDesc());
        return;
    }
    const double large = GlyphWidth(kLargeGlyph);
    const double small = GlyphWidth(kSmallGlyph);
    // The first entry starts at the bottom edge of the screen, and y then grows downwards past it.
    double y = m_screen.height;
    const TiXmlElement* root = document.FirstChildElement("ROOT");
    for (const TiXmlElement* element = root ? root->FirstChildElement("FLOW") : nullptr; element;
         element = element->NextSiblingElement("FLOW")) {
        CreditEntry entry;
        entry.type = IntAttribute(element, "TYPE");
        entry.text = TextAttribute(element, "TEXT", CreditEntry::kLongestText);
        // Text width is taken as the byte count times one glyph width, so the centring assumes one
        // byte for each glyph of equal width.
        const double length = static_cast<double>(entry.text.size());
        switch (entry.type) {
        case CreditEntry::kHeading:
            y += kHeadingSpace;
            // Centres the text, then shifts it by half a glyph: on a width of 960, ten glyphs of
            // 20 give 380 + 10 = 390.
            entry.rect = VtRect::Make((m_screen.width - length * small) / 2 + small / 2, y, length * small, small);
            y += small + kLineGap;
            break;
        case CreditEntry::kLine:
            entry.rect = VtRect::Make((m_screen.width - length * large) / 2 + large / 2, y, length * large, large);
            y += small + kLineGap;
            break;
        case CreditEntry::kArmy: {
            entry.army = IntAttribute(element, "ARMY");
            // The prefix has 17 characters and an int at most 11, so the key and its terminator
            // fit. Army 3 gives "credit_army_desc_3".
            char key[32];
            std::snprintf(key, sizeof key, "credit_army_desc_%d", entry.army);
            entry.description =
                std::string(TextScript::GetInstance()->GetText(key)).substr(0, CreditEntry::kLongestDescription);
            const double size = FrameHeight(frames, entry.army);
            // The frame height and the gap are added both before and after the rectangle: from y
            // 1000, a height of 100 puts it at 1130 and the next entry at 1260.
            y += size + kLineGap;
            entry.rect = VtRect::Make(kArmyX, y, m_screen.width - kArmyX, size);
            y += size + kLineGap;
            break;
        }
        // An unknown type is still stored, but takes up no vertical space.
        default:
            break;
        }
        m_credits.push_back(entry);
    }
    // By now y is the screen height plus the length of the whole list, so the roll covers both. A
    // screen of 640 with 2000 of entries makes 2640, or 22 units a second.
    m_creditRoll.Start(0.0f, 0.0f, 0.0f, static_cast<float>(y), kRollSeconds, Tween::kLinear);
}
