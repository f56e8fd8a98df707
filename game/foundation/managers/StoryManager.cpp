/*
 * Plays the dialogue pages that can follow a stage and remembers which were told. Start decides
 * whether a stage result earns a story, LoadStory fills m_pages from the script, Update and Touch
 * move m_state from entering through shown to leaving, and Draw paints whatever these fields say.
 * EndStory drops the pages once the fade is over. Start and EndStory both write the seen file, and
 * Initialize reads it back to resume an unfinished story. Initialize has to run before the first
 * Draw, since m_active begins true with no pages, which Draw treats as a script error.
 */
#include "game/foundation/managers/StoryManager.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/files/VtDirectoryManager.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/files/VtSafePath.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/ScriptFile.h"
#include "game/foundation/ui/TimeManager.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double kDimOpacity = 0.7;
constexpr double kEnterSeconds = 1.3;
constexpr double kLeaveSeconds = 0.7;
// Distance the panel and the speakers still have to travel when a story begins; it shrinks to 0
// over kEnterSeconds.
constexpr double kEnterSlide = 200.0;
constexpr double kPreviousScale = 0.8;
constexpr int kPanel = 21;

// The text box above the panel, moved left for a speaker on the right.
constexpr double kTextWidth = 560.0;
constexpr double kTextHeight = 70.0;
constexpr double kTextAboveBottom = 80.0;
constexpr double kTextLeftOfCentre = 200.0;
constexpr double kTextLeftOfCentreRight = 360.0;

// The seen file: last world, last stage (int32 each), the active byte.
constexpr long kSeenBytes = 9;

// Shrinks long lines to fit the fixed text box: a length of 80 gives 24, 81 gives 21 and 101 gives
// 17. The length is in bytes, so a character stored as several bytes counts several times.
int TextSize(size_t length)
{
    if (length > 100)
        return 17;
    if (length > 80)
        return 21;
    return 24;
}

// A missing or non-numeric attribute leaves the initial 0 in place, so a STORY without WORLD is
// read as world 0.
int IntAttribute(const TiXmlElement* element, const char* name)
{
    int value = 0;
    element->QueryIntAttribute(name, &value);
    return value;
}

StoryManager* g_instance = nullptr;

} // namespace

StoryManager* StoryManager::GetInstance()
{
    if (!g_instance)
        g_instance = new StoryManager();
    return g_instance;
}

void StoryManager::DeleteInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

StoryManager::StoryManager()
{
    // Screen size and centre are taken once, so all later drawing uses the size found when the
    // instance was created.
    m_screen = VtDevice_GetScreenRect();
    m_centre = VtPoint::Make(m_screen.width / 2, m_screen.height / 2);
}

StoryManager::~StoryManager() = default;

bool StoryManager::Initialize()
{
    m_page = 0;
    std::string folder;
    std::string name;
    if (SeenFile(&folder, &name)) {
        // Cleared first so that values of a previously used account do not survive when this
        // account has no readable seen file.
        m_lastWorld = 0;
        m_lastStage = 0;
        m_active = true;
        if (!ReadSeen(folder, name))
            m_active = false;
        else if (m_active)
            LoadStory(m_lastWorld, m_lastStage);
    } else if (m_active && !m_pages.empty()) {
        // Kept in memory: a story still on screen starts again from its first page.
        m_state = kEntering;
        m_timer = 0.0;
    } else {
        m_active = false;
    }
    // The overlay follows m_active here, in Start and in EndStory; a change to one needs the
    // other.
    m_dim = m_active ? kDimOpacity : 0.0;
    return true;
}

void StoryManager::Start(int world, int stage, bool won)
{
    // World counts before stage. After world 1, stage 5, both 1/6 and 2/0 are later, while playing
    // 1/5 or 1/4 again is not and tells no story.
    const bool after = world > m_lastWorld || (world == m_lastWorld && stage > m_lastStage);
    // 0/0 stands for nothing started yet, and in that case a lost stage passes as well.
    if ((after && won) || (m_lastWorld == 0 && m_lastStage == 0)) {
        // Recorded even when the script holds no story for this stage, so the mark moves on with
        // each later win.
        m_lastWorld = world;
        m_lastStage = stage;
        m_active = LoadStory(world, stage);
    } else {
        m_active = false;
    }
    if (!m_active)
        m_pages.clear();
    m_dim = m_active ? kDimOpacity : 0.0;
    WriteSeen();
}

void StoryManager::StartPending()
{
    if (!m_pending)
        return;
    Start(m_pendingWorld, m_pendingStage, true);
    m_pending = false;
}

// A script that does not parse gives a story without pages, which the next draw reports.
bool StoryManager::LoadStory(int world, int stage)
{
    // The old pages and state are reset before anything can fail, so a false result never leaves
    // an earlier story behind.
    m_pages.clear();
    m_page = 0;
    m_state = kEntering;
    m_timer = 0.0;
    const std::string script = UserDataManager::GetInstance()->GetLocalizedFileName(kScriptName, true);
    std::string folder;
    std::string file;
    if (!ScriptFile::Locate(script, &folder, &file))
        return false;
    std::string text;
    ScriptFile::Read(folder, file, &text);
    TiXmlDocument document;
    if (!ScriptFile::Parse(text, &document)) {
        VtDebug_Log("StoryManager : %s does not parse (row %d) : %s", file.c_str(), document.ErrorRow(),
                    document.ErrorDesc());
        return true;
    }
    const TiXmlElement* root = document.FirstChildElement("RESOURCES");
    const TiXmlElement* data = root ? root->FirstChildElement("DATA") : nullptr;
    for (const TiXmlElement* story = data ? data->FirstChildElement("STORY") : nullptr; story;
         story = story->NextSiblingElement("STORY")) {
        // The first STORY with both numbers decides: the method returns after reading its lines,
        // so a second entry for the same stage is ignored.
        if (IntAttribute(story, "WORLD") != world || IntAttribute(story, "STAGE") != stage)
            continue;
        for (const TiXmlElement* line = story->FirstChildElement("SCRIPT"); line;
             line = line->NextSiblingElement("SCRIPT")) {
            Page page;
            page.portrait = IntAttribute(line, "SPRITE_INDEX");
            page.side = IntAttribute(line, "DIRECTION");
            // GetText gives null for an element without text, which must not be assigned to a
            // string.
            page.text = line->GetText() ? line->GetText() : "";
            m_pages.push_back(page);
        }
        // A matching story without any SCRIPT line counts as no story.
        return !m_pages.empty();
    }
    return false;
}

void StoryManager::EndStory()
{
    // Cleared before WriteSeen, which stores this flag; the last world and stage are kept, so the
    // file then says that this story was told to its end.
    m_active = false;
    m_drawn = false;
    m_dim = 0.0;
    m_pages.clear();
    WriteSeen();
}

void StoryManager::Update()
{
    if (!m_active)
        return;
    // The timer matters only while entering and leaving. LoadStory and Touch set it to 0 at the
    // start of those phases, and the shown state ignores it.
    m_timer += VtTimer::GetDeltaTime();
    if (m_state == kEntering && m_timer > kEnterSeconds)
        m_state = kShown;
    else if (m_state == kLeaving && m_timer > kLeaveSeconds)
        EndStory();
}

bool StoryManager::Touch()
{
    if (!m_active)
        return false;
    if (VtTouch_GetLastState() != VtTouchState_Ended)
        return true;
    // A tap during the slide only completes it and does not turn the page.
    if (m_state == kEntering) {
        m_state = kShown;
    } else if (m_state != kLeaving && ++m_page >= GetPageCount()) {
        // With three pages the taps move m_page to 1, then 2, then 3, which is past the end. It is
        // put back to 2 because Draw still reads m_pages[m_page] during the fade. Further taps
        // while leaving are taken but change nothing.
        m_page = std::max(GetPageCount() - 1, 0);
        m_state = kLeaving;
        m_timer = 0.0;
    }
    return true;
}

void StoryManager::Draw()
{
    m_drawn = true;
    if (m_dim > 0.0) {
        Vtgraphic_State_Push();
        Vtgraphic_Color_Set(0.0, 0.0, 0.0);
        Vtgraphic_Alpha_Set(m_dim);
        Vtgraphic_Rect_Fill(m_screen.x, m_screen.y, m_screen.width, m_screen.height);
        Vtgraphic_State_Pop();
    }
    SpriteDataManager* sprites = SpriteDataManagerAtlas::GetInstance()->Get(kSheetStoryCharacter);
    if (!m_active || !sprites)
        return;
    // EndStory makes the story inactive, so the error popup opens once and not on each frame.
    if (m_pages.empty()) {
        PopupManager::GetInstance()->OpenPopup(kPopupAutoText, PopupManager::kTextSize, kScriptError);
        EndStory();
        return;
    }
    Vtgraphic_State_Push();
    double slide = 0.0;
    // The fade goes from 1 to 0 in 0.7 seconds, so 0.35 seconds in gives an alpha of 0.5; the
    // clamp keeps it from going negative. The slide goes from 200 to 0 in 1.3 seconds, so 0.65
    // seconds in leaves 100.
    if (m_state == kLeaving)
        Vtgraphic_Alpha_Set(std::max(0.0, 1.0 - m_timer / kLeaveSeconds));
    else if (m_state == kEntering)
        slide = kEnterSlide - kEnterSlide * m_timer / kEnterSeconds;
    DrawPage(sprites, slide);
    Vtgraphic_State_Pop();
}

int StoryManager::PreviousSpeaker() const
{
    // With sides 0, 0, 1, 1 and page 3 showing, page 2 is passed over as the same side and page 1
    // is returned.
    for (int page = m_page - 1; page >= 0; --page) {
        if (m_pages[page].side != m_pages[m_page].side)
            return page;
    }
    return -1;
}

void StoryManager::DrawPage(SpriteDataManager* sprites, double slide) const
{
    // Painted from back to front: the smaller other speaker, the panel, the current speaker, then
    // the text. Changing the order changes what covers what.
    const int previous = PreviousSpeaker();
    if (previous != -1)
        DrawSpeaker(sprites, m_pages[previous], slide, kPreviousScale);
    const double now = TimeManager::GetInstance()->GetTotalTime();
    sprites->DrawAnimation(kPanel, now, 0.0, m_centre.x, m_screen.height + slide, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                           SpriteDataManager::kFlipNone);
    const Page& page = m_pages[m_page];
    DrawSpeaker(sprites, page, slide, 1.0);
    // The text box takes no slide offset, so the text waits until the panel is in place.
    if (m_state == kEntering)
        return;
    // On a screen 1024 wide the centre is 512, so the box starts at 312 for a left speaker and at
    // 152 for a right one.
    const double left = m_centre.x - (page.side == 0 ? kTextLeftOfCentre : kTextLeftOfCentreRight);
    StringManager::GetInstance()->DrawText(
        VtRect::Make(left, m_screen.height - kTextAboveBottom, kTextWidth, kTextHeight), page.text.c_str(), 0,
        VtGraphic_Color::Make(1.0, 1.0, 1.0), TextSize(page.text.size()), 0.0f, true);
}

// A left speaker stands on the bottom-left corner, a right one mirrored on the bottom-right.
void StoryManager::DrawSpeaker(SpriteDataManager* sprites, const Page& page, double slide, double scale) const
{
    const double now = TimeManager::GetInstance()->GetTotalTime();
    const bool left = page.side == 0;
    // At a slide of 200 the left speaker is at -200 and the right one 200 beyond the right edge,
    // so each comes in from its own side.
    const double x = left ? -slide : m_screen.width + slide;
    sprites->DrawAnimation(page.portrait, now, 0.0, x, m_screen.height, 0.0, 0.0, 0.0, scale, scale, 1.0,
                           left ? SpriteDataManager::kFlipNone : SpriteDataManager::kFlipLeftRight);
}

bool StoryManager::SeenFile(std::string* folder, std::string* name) const
{
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    if (!me) {
        VtDebug_Log("StoryManager : no own user, the story state stays in memory");
        return false;
    }
    // The id becomes part of a file name below, so one that is not acceptable as a name must not
    // get that far.
    if (!VtSafePath::IsAcceptable(me->m_szId, false)) {
        VtDebug_Log("StoryManager : user id refused as a file name, the story state stays in memory");
        return false;
    }
    const std::string saveFolder = UserDataManager::GetInstance()->GetSaveFolderPath();
    *folder = saveFolder + kSeenFolder;
    // The folder is created on first need, but only inside an existing save folder; a non-zero
    // result of Create counts as failure. On failure the name stays unset, though the folder may
    // already be filled in.
    if (!VtDirectoryManager::Exist(folder->c_str()) &&
        (!VtDirectoryManager::Exist(saveFolder.c_str()) || VtDirectoryManager::Create(folder->c_str()) != 0)) {
        VtDebug_Log("StoryManager : %s could not be created, the story state stays in memory", kSeenFolder);
        return false;
    }
    *name = std::string(me->m_szId) + kSeenSuffix;
    return true;
}

bool StoryManager::ReadSeen(const std::string& folder, const std::string& name)
{
    VtFile* files = VtFile::GetInstance();
    const long size = files->File_GetSize(folder.c_str(), name.c_str());
    if (size == 0)
        return false;
    // A longer file is accepted, and only its first nine bytes are used.
    if (size < kSeenBytes) {
        VtDebug_Log("StoryManager : %s is short (%ld bytes), read as missing", name.c_str(), size);
        return false;
    }
    void* bytes = files->File_Load(folder.c_str(), name.c_str(), 0, kSeenBytes);
    if (!bytes)
        return false;
    const uint8_t* seen = static_cast<const uint8_t*>(bytes);
    int32_t world = 0;
    int32_t stage = 0;
    std::memcpy(&world, seen, sizeof world);
    std::memcpy(&stage, seen + 4, sizeof stage);
    // The members change only after the bytes have been loaded, so a false result leaves them as
    // Initialize set them.
    m_lastWorld = world;
    m_lastStage = stage;
    m_active = seen[8] != 0;
    // The loaded buffer belongs to the caller and has to be released with free.
    std::free(bytes);
    return true;
}

void StoryManager::WriteSeen() const
{
    std::string folder;
    std::string name;
    if (!SeenFile(&folder, &name))
        return;
    // World 1, stage 5, active is stored on a little-endian device as 1 0 0 0, 5 0 0 0, 1. The
    // integers are copied in the device's own byte order, and ReadSeen expects the same layout.
    uint8_t seen[kSeenBytes] = {};
    const int32_t world = m_lastWorld;
    const int32_t stage = m_lastStage;
    std::memcpy(seen, &world, sizeof world);
    std::memcpy(seen + 4, &stage, sizeof stage);
    seen[8] = m_active ? 1 : 0;
    if (VtFile::GetInstance()->File_Save(folder.c_str(), name.c_str(), seen, kSeenBytes) != VtFile::kDone)
        VtDebug_Log("StoryManager : %s could not be written", name.c_str());
}
