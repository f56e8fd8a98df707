/*
 * Runs the credits as a frame-driven state machine with a small tapping game between the blocks.
 * Update moves the sequence on, judges the tap that Touch left behind and looks for the server's
 * reply; tweens both move things and serve as timers. The end of the script and the back button
 * meet in EndCredits, which either asks for the way out at once or sends the score and waits. The
 * reply leads to the result panel or straight out, and the phase steps close the screen once the
 * options layer is set as next.
 */
#include "game/lobby/screens/SceneLobbyLayerCredit.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/input/VtTouchInfo.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRand.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/ScriptFile.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The width of one symbol per line type is the advance for the whole line. 30 must stay equal to
// kHeadingOffset in the drawing code, where the heading letters start.
constexpr int kHeadingSizeSymbol = 30;
constexpr int kNameSizeSymbol = 0;
constexpr double kCircleRadius = 600.0;
// A target starts 500 from the centre and travels 1000, so without any deviation it passes the
// centre halfway and ends 500 beyond it.
constexpr double kLaunchRadius = 500.0;
constexpr double kFarDistance = 1000.0;
constexpr double kLineGap = 30.0;
constexpr float kFlySeconds = 1.5f;
constexpr float kHoldSeconds = 4.0f;
// Must stay above kFlySeconds, because the letters are deleted when it runs out; 2.0 leaves half a
// second to spare.
constexpr float kFlyOutWait = 2.0f;
constexpr int kSpinRange = 1199;
constexpr int kMissSounds[] = {kSoundFirstShot, kSoundFirstShot + 1};
constexpr int kAllCurrencies = 15;
constexpr int kLocalMaxPlays = 3;
constexpr double kPi = 3.14159265358979323846;

// Both ends are included, so RandomIn(0, 359) has 360 outcomes. high must be at least low: one
// less would make the divisor 0.
int RandomIn(int low, int high)
{
    return low + VtRand_Next() % (high - low + 1);
}

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

// A point of the circle around the centre at a random whole angle.
VtPoint OnCircle(const VtPoint& centre, double radius)
{
    const double angle = Radians(RandomIn(0, 359));
    return VtPoint::Make(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
}

// The tween's x is the rotation. It runs from a random value to 0, so a letter lands unrotated
// wherever its spin began.
void StartSpin(Tween* spin, float seconds)
{
    spin->Start(static_cast<float>(RandomIn(-kSpinRange, kSpinRange)), 0.0f, 0.0f, 0.0f, seconds, Tween::kEaseInOut);
}

// Where the segment crosses the screen's edges, in the order top, right, bottom, left.
std::vector<VtPoint> EdgeCrossings(const VtPoint& from, const VtPoint& to, double width, double height)
{
    // A level path from (-100, 300) to (900, 300) on a 480 by 600 screen skips top and bottom,
    // meets the right edge at t = 0.58, (480, 300), and then the left one at t = 0.1, (0, 300).
    // The order is that of the edges, not of the travel.
    std::vector<VtPoint> crossings;
    auto across = [&](bool horizontal, double edge) {
        const double a = horizontal ? from.y : from.x;
        const double b = horizontal ? to.y : to.x;
        // A segment parallel to the edge has no single crossing, and the division below would be
        // by zero.
        if (a == b)
            return;
        const double t = (edge - a) / (b - a);
        if (t < 0.0 || t > 1.0)
            return;
        const VtPoint at = VtPoint::Make(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        const double along = horizontal ? at.x : at.y;
        // The corners belong to both edges that meet there, so a path through a corner can be
        // reported twice.
        if (along >= 0.0 && along <= (horizontal ? width : height))
            crossings.push_back(at);
    };
    across(true, 0.0);
    across(false, width);
    across(true, height);
    across(false, 0.0);
    return crossings;
}

} // namespace

SceneLobbyLayerCredit::SceneLobbyLayerCredit(int layerId, ChangeSceneCallback callback) : SceneLayer(layerId, callback)
{
}

SceneLobbyLayerCredit::~SceneLobbyLayerCredit()
{
    m_lines.clear();
    m_letters.clear();
    Release();
    Close();
    // Undoes the mask of 0 and the pause that Init set on the shared manager, which outlives this
    // screen.
    MoneyManager::GetInstance()->SetDisplayMask(kAllCurrencies);
    MoneyManager::GetInstance()->SetPaused(false);
}

bool SceneLobbyLayerCredit::Init()
{
    m_back = std::make_unique<ButtonObject>();
    m_back->Create(0.0, 0.0, kBackButtonSize, kBackButtonSize, false);
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_letterSheet = atlas->Get(kSheetCreditText);
    m_targetSheet = atlas->Get(kSheetLeafShop);
    m_frameSheet = atlas->Get(kSheetUi1);
    m_resultSheet = atlas->Get(kSheetInGameUi);
    m_currencySheet = atlas->Get(kSheetBlueLeaf);
    // Measured once here; the layout, the target's path and the edge tests all work from this
    // copy.
    m_screen = VtDevice_GetScreenRect();
    m_lines.clear();
    m_letters.clear();
    m_cursor = 0;
    m_state = kWaitScript;
    m_score = m_combo = 0;
    m_waitPopup = -1;
    m_ending = m_finished = false;
    m_resultStep = 0;
    // Just the duration matters, not the values: the script is read one second after Init.
    m_timer.Start(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, Tween::kLinear);
    MoneyManager::GetInstance()->SetDisplayMask(0);
    MoneyManager::GetInstance()->SetPaused(true);
    return true;
}

void SceneLobbyLayerCredit::Release()
{
    m_back.reset();
}

// On a failure m_lines stays empty, so the next step of RunSequence finds the cursor at the end
// and ends the credits.
void SceneLobbyLayerCredit::ReadScript()
{
    std::string folder, file, text;
    TiXmlDocument document;
    if (!ScriptFile::Locate("credit.xml", &folder, &file) || !ScriptFile::Read(folder, file, &text) ||
        !ScriptFile::Parse(text, &document)) {
        VtDebug_Log("SceneLobbyLayerCredit : credit.xml missing or unreadable");
        return;
    }
    const TiXmlElement* root = document.FirstChildElement("ROOT");
    for (const TiXmlElement* flow = root ? root->FirstChildElement("FLOW") : nullptr; flow;
         flow = flow->NextSiblingElement("FLOW")) {
        int type = -1;
        if (flow->QueryIntAttribute("TYPE", &type) != TIXML_SUCCESS ||
            (type != CreditLine::kHeading && type != CreditLine::kName))
            continue;
        // A missing TEXT still gives a line: it has no letters but takes up a row in its block.
        const char* value = flow->Attribute("TEXT");
        CreditLine line;
        line.type = type;
        line.text = std::string(value ? value : "").substr(0, CreditLine::kLongestText);
        m_lines.push_back(line);
    }
    m_cursor = 0;
}

void SceneLobbyLayerCredit::Update()
{
    // EndCredits halts the sequence, while the steps below keep running to take the reply and
    // close the screen.
    if (!m_ending)
        RunSequence();
    UpdateLetters();
    // Comes after RunSequence, so the tap is compared with the target's position of this frame.
    HandleTap();
    m_hitTween.Update();
    PollReplies();
    if (m_finished)
        StepResultPanel();
    // Comes last, so a next layer set by a step above can start the closing in the same frame.
    StepPhase();
}

// Handles one state per call. After the script is read the states loop through block, hold,
// fly-out, launch and target; the waits share m_timer, which the state before each wait starts.
void SceneLobbyLayerCredit::RunSequence()
{
    m_timer.Update();
    switch (m_state) {
    case kWaitScript:
        if (m_timer.IsActive())
            return;
        ReadScript();
        m_state = kNextBlock;
        return;
    case kNextBlock:
        if (m_finished || m_cursor >= m_lines.size()) {
            EndCredits();
            return;
        }
        BuildBlock();
        m_timer.Start(0.0f, 0.0f, 1.0f, 1.0f, kHoldSeconds, Tween::kLinear);
        m_state = kHold;
        return;
    case kHold:
        if (m_timer.IsActive())
            return;
        FlyLettersOut();
        m_timer.Start(0.0f, 0.0f, 1.0f, 1.0f, kFlyOutWait, Tween::kLinear);
        m_state = kFlyOut;
        return;
    case kFlyOut:
        if (m_timer.IsActive())
            return;
        m_letters.clear();
        m_state = kLaunch;
        return;
    case kLaunch:
        // A launch without a target goes on to the next block; after the last block that means the
        // end of the credits.
        m_state = LaunchTarget() ? kTargetFlies : kNextBlock;
        return;
    case kTargetFlies:
        m_targetPath.Update();
        m_targetSpin.Update();
        // A hit stops the path in HandleTap, so the next block follows a hit as well as a flight
        // that ran its course.
        if (!m_targetPath.IsActive())
            m_state = kNextBlock;
        return;
    default:
        return;
    }
}

// Without a sheet or symbol the size is 0, and the letters of a line then share one x.
double SceneLobbyLayerCredit::LetterSize(int lineType) const
{
    const int index = lineType == CreditLine::kHeading ? kHeadingSizeSymbol : kNameSizeSymbol;
    const VtSpriteNSymbol* symbol = m_letterSheet ? m_letterSheet->GetSymbol(index) : nullptr;
    return symbol ? symbol->sourceRect.width : 0.0;
}

// The line at the cursor and the name lines after it, centred on the screen.
void SceneLobbyLayerCredit::BuildBlock()
{
    // The cursor's line is taken whatever its type, so a script that opens with a name still moves
    // forward. The cursor must lie inside m_lines, which kNextBlock has checked.
    size_t end = m_cursor + 1;
    while (end < m_lines.size() && m_lines[end].type != CreditLine::kHeading)
        ++end;
    // A heading of size 40 with two names of size 30 is 40 + 60 + 60 = 160 high. On a screen 600
    // high the rows get y = 220, 280 and 340.
    double height = 0.0;
    for (size_t i = m_cursor; i < end; ++i)
        height += LetterSize(m_lines[i].type) + (i > m_cursor ? kLineGap : 0.0);
    const VtPoint centre = VtPoint::Make(m_screen.width / 2, m_screen.height / 2);
    double y = (m_screen.height - height) / 2;
    for (size_t i = m_cursor; i < end; ++i) {
        const CreditLine& line = m_lines[i];
        const double d = LetterSize(line.type);
        if (i > m_cursor)
            y += kLineGap + d;
        // x is the middle of the first letter: four letters of size 40 on a screen 640 wide stand
        // at 260, 300, 340 and 380, evenly around 320.
        double x = (m_screen.width - d * static_cast<double>(line.text.size())) / 2 + d / 2;
        for (char character : line.text) {
            // A space makes no letter, but x still advances past it.
            if (character != ' ') {
                CreditLetter letter;
                // The cast keeps a byte above 127 from turning negative where char is signed.
                letter.character = static_cast<unsigned char>(character);
                letter.lineType = line.type;
                letter.start = OnCircle(centre, kCircleRadius);
                letter.textPoint = VtPoint::Make(x, y);
                letter.position.Start(static_cast<float>(letter.start.x), static_cast<float>(letter.start.y),
                                      static_cast<float>(x), static_cast<float>(y), kFlySeconds, Tween::kEaseInOut);
                StartSpin(&letter.spin, kFlySeconds);
                m_letters.push_back(letter);
            }
            x += d;
        }
    }
    m_cursor = end;
}

// Starts from textPoint because the flight in is over by then, and picks a new random point, so a
// letter seldom leaves the way it came.
void SceneLobbyLayerCredit::FlyLettersOut()
{
    const VtPoint centre = VtPoint::Make(m_screen.width / 2, m_screen.height / 2);
    for (CreditLetter& letter : m_letters) {
        const VtPoint away = OnCircle(centre, kCircleRadius);
        letter.position.Start(static_cast<float>(letter.textPoint.x), static_cast<float>(letter.textPoint.y),
                              static_cast<float>(away.x), static_cast<float>(away.y), kFlySeconds, Tween::kEaseInOut);
        StartSpin(&letter.spin, kFlySeconds);
    }
}

void SceneLobbyLayerCredit::UpdateLetters()
{
    for (CreditLetter& letter : m_letters) {
        letter.position.Update();
        letter.spin.Update();
    }
}

// A target path whose edge crossings are less than a point apart launches nothing.
bool SceneLobbyLayerCredit::LaunchTarget()
{
    if (m_finished || m_cursor >= m_lines.size())
        return false;
    // Settles the previous target: a hit lengthens the run, a miss resets it. Since this happens
    // at launch, three hits in a row score 3, 4 and 5, and the first hit after a miss scores 3
    // again.
    m_combo = m_hit ? m_combo + 1 : 0;
    m_hit = false;
    const int b = RandomIn(0, 359);
    const VtPoint start = VtPoint::Make(m_screen.width / 2 + kLaunchRadius * std::cos(Radians(b)),
                                        m_screen.height / 2 + kLaunchRadius * std::sin(Radians(b)));
    const int spread = RandomIn(0, 25);
    // Points back through the centre, up to 25 degrees off: with b = 90 and a spread of 10 the
    // heading is 260 or 280.
    const double heading = b + 180 + (RandomIn(0, 1) ? spread : -spread);
    const VtPoint end = VtPoint::Make(start.x + kFarDistance * std::cos(Radians(heading)),
                                      start.y + kFarDistance * std::sin(Radians(heading)));
    const std::vector<VtPoint> crossings = EdgeCrossings(start, end, m_screen.width, m_screen.height);
    // Fewer than two crossings means the path misses the screen or has an end inside it, so there
    // is no visible stretch to time.
    if (crossings.size() < 2)
        return false;
    const double d = std::hypot(crossings[1].x - crossings[0].x, crossings[1].y - crossings[0].y);
    if (d < 1.0)
        return false;
    // The time covers the whole path of 1000, of which d is visible, so the target is on screen
    // for 1.5 * width / 1000 seconds whatever its angle. On a width of 960 that is 1.44 seconds: d
    // = 640 gives 2.25 in total, d = 960 gives 1.5.
    const float seconds = static_cast<float>(1.5 * m_screen.width / d);
    m_targetPath.Start(static_cast<float>(start.x), static_cast<float>(start.y), static_cast<float>(end.x),
                       static_cast<float>(end.y), seconds, Tween::kLinear);
    StartSpin(&m_targetSpin, seconds);
    return true;
}

// Just records the tap for HandleTap to judge in Update. A touch that the back button takes is not
// also a shot at the target.
void SceneLobbyLayerCredit::Touch()
{
    if (m_back && m_back->Touch())
        return;
    if (VtTouch_GetLastState() != VtTouchState_Began)
        return;
    for (VtTouch_FindFirst(VtTouchState_Began); !VtTouch_IsEnd(); VtTouch_FindNext()) {
        const int slot = VtTouch_GetIndex();
        if (slot != 0)
            continue;
        const double now = TimeManager::Now();
        // Limits the rate of shots, misses included. m_tapTaken lets the first tap through, when
        // there is no earlier time to compare with.
        if (m_tapTaken && now - m_tapTime <= kTapInterval)
            continue;
        m_tapPending = m_tapTaken = true;
        m_tap = VtTouch_GetPosition(slot);
        m_tapTime = now;
    }
}

void SceneLobbyLayerCredit::HandleTap()
{
    if (!m_tapPending)
        return;
    m_tapPending = false;
    const VtSpriteNSymbol* symbol = m_targetSheet ? m_targetSheet->GetSymbol(kTargetSymbol) : nullptr;
    // The hit box is the symbol with 10 added on each side: a width of 80 gives 50, and a tap
    // exactly 50 away misses.
    const double halfWidth = ((symbol ? symbol->sourceRect.width : 0.0) + 20) / 2;
    const double halfHeight = ((symbol ? symbol->sourceRect.height : 0.0) + 20) / 2;
    const VtPoint target = m_targetPath.current;
    const bool inside = std::fabs(m_tap.x - target.x) < halfWidth && std::fabs(m_tap.y - target.y) < halfHeight;
    // A tap while no target is flying counts as a miss too and plays one of the two miss sounds.
    if (!m_targetPath.IsActive() || !inside) {
        SoundManager::GetInstance()->PlaySound(kMissSounds[RandomIn(0, 1)]);
        return;
    }
    m_targetPath.Stop();
    m_targetSpin.Stop();
    SoundManager::GetInstance()->PlaySound(kSoundBlueLeafPickup);
    m_score += kBasePoints + m_combo;
    m_hit = true;
    m_shownCombo = m_combo;
    m_hitPoint = m_tap;
    // y grows downwards, so a hit in the lower half sends its points up and one in the upper half
    // sends them down, towards the middle. The tween's x is their opacity.
    const float rise = m_tap.y >= m_screen.height / 2 ? -60.0f : 60.0f;
    m_hitTween.Start(1.0f, 0.0f, 0.0f, rise, 2.0f, Tween::kLinear);
}

void SceneLobbyLayerCredit::ButtonActions()
{
    // Once m_ending is set the button is ignored, so the reward cannot be requested a second time.
    if (!m_back || !m_back->IsClicked() || m_ending)
        return;
    SoundManager::GetInstance()->PlaySound(kSoundClick);
    EndCredits();
}

// With a score the next layer stays unset here; it follows when the reply is refused or the result
// panel closes.
void SceneLobbyLayerCredit::EndCredits()
{
    if (m_score > 0)
        SendReward();
    else
        SetNextLayer(kOptionsLayer);
    m_ending = true;
}

void SceneLobbyLayerCredit::CloseWaitPopup()
{
    PopupManager::GetInstance()->ClosePopup(m_waitPopup);
    m_waitPopup = -1;
}

void SceneLobbyLayerCredit::SendReward()
{
    UserDataManager* player = UserDataManager::GetInstance();
    RequestParams params;
    params.SetInt("seq", player->GetUserSeq()).SetInt("nBonusBlue", m_score);
    const char* base = ServerList::GetInstance()->GetRandomServer();
    const std::string url = std::string(base ? base : "") + "credit_mini_game.php";
    RXHttp::GetInstance()->RequestAfterSave(HP_CREDIT_MINIGAME, url.c_str(), params);
    // Closes a popup still held before its handle is overwritten below.
    CloseWaitPopup();
    m_waitPopup = PopupManager::GetInstance()->OpenPopup(kPopupNetworkIndicator, PopupManager::kTextSize, "");
}

void SceneLobbyLayerCredit::PollReplies()
{
    RXHttpRequest* reply = RXHttp::GetInstance()->TakeReplyAfterSave(HP_CREDIT_MINIGAME);
    if (!reply)
        return;
    CloseWaitPopup();
    ReadRewardReply(*reply);
}

// Has three outcomes: no server element settles the reward on the device, a bySuccess other than 1
// leaves without payout or panel, and success takes over the server's counts and balances.
void SceneLobbyLayerCredit::ReadRewardReply(const RXHttpRequest& reply)
{
    // Owns the nodes that server points into, so it must live until the last read.
    TiXmlDocument document;
    const TiXmlElement* server = reply.ServerElement(&document);
    if (!server) {
        SettleLocally();
        return;
    }
    if (XmlGetChildInt(server, "bySuccess") != 1) {
        SetNextLayer(kOptionsLayer);
        return;
    }
    UserDataManager* player = UserDataManager::GetInstance();
    PlayerValues* values = player->GetPlayerValues();
    values->maxMiniGamePlays = static_cast<uint8_t>(XmlGetChildInt(server, "nMaxPlayCount"));
    values->miniGamePlays = static_cast<uint8_t>(XmlGetChildInt(server, "nUserPlayCount"));
    // Kept from before SetBlue so that the log gets the gain, not the balance.
    const int blueBefore = values->blue;
    // A balance missing from the reply stays as it is.
    if (const char* blue = XmlFindChildText(server, "nBlue"))
        player->SetBlue(std::atoi(blue));
    if (const char* leaf = XmlFindChildText(server, "nLeaf"))
        player->SetLeaf(std::atoi(leaf));
    m_finished = true;
    GameLogManager::GetInstance()->LogCreditMiniGameReward(values->blue - blueBefore);
}

void SceneLobbyLayerCredit::SettleLocally()
{
    UserDataManager* player = UserDataManager::GetInstance();
    PlayerValues* values = player->GetPlayerValues();
    values->maxMiniGamePlays = kLocalMaxPlays;
    values->miniGamePlays = static_cast<uint8_t>(values->miniGamePlays + 1);
    player->AddBlue(m_score);
    m_finished = true;
    // Saved last, so that the file holds the new play count and the added blue.
    player->SaveDataFile();
}

// Each finished tween starts the next: 0.5 seconds opening, 1.5 standing, 0.5 closing. x drives
// the panel's scale and y its opacity.
void SceneLobbyLayerCredit::StepResultPanel()
{
    m_resultTween.Update();
    if (m_resultTween.IsActive())
        return;
    const VtPoint at = m_resultTween.current;
    switch (m_resultStep) {
    case 0:
        m_resultTween.Start(0.0f, 0.0f, 100.0f, 1.0f, 0.5f, Tween::kLinear);
        break;
    case 1:
        m_resultTween.Start(static_cast<float>(at.x), 1.0f, static_cast<float>(at.x), 1.1f, 1.5f, Tween::kLinear);
        break;
    case 2:
        m_resultTween.Start(static_cast<float>(at.x), static_cast<float>(at.y), 0.0f, 0.0f, 0.5f, Tween::kLinear);
        // Asked for as the panel starts to close, so its 0.5 seconds run alongside the screen's
        // own closing of 0.65.
        SetNextLayer(kOptionsLayer);
        break;
    default:
        return;
    }
    ++m_resultStep;
}

// Phase 0 opens (the frame fades in), phase 1 waits for the way back, phase 2 closes, and
// phase 3 tells a host that stacks screens that the credits are over.
void SceneLobbyLayerCredit::StepPhase()
{
    m_phase.Update();
    m_fade.Update();
    // While closing, y lies between 1 and 2 and would still truncate to 1; without this return the
    // closing would restart each frame.
    if (m_phase.IsActive())
        return;
    const int phase = static_cast<int>(m_phase.current.y);
    if (phase == 0) {
        m_phase.Start(0.0f, 1.0f, 0.5f, 1.0f, 0.65f, Tween::kLinear);
        m_fade.Start(0.0f, 0.0f, 1.0f, 0.0f, 0.65f, Tween::kLinear);
    } else if (phase == 1 && GetNextLayer() == kOptionsLayer) {
        m_phase.Start(static_cast<float>(m_phase.current.x), 1.0f, static_cast<float>(m_phase.current.x), 2.0f, 0.65f,
                      Tween::kLinear);
        m_fade.Start(1.0f, 0.0f, 0.0f, 0.0f, 0.65f, Tween::kLinear);
    } else if (phase == 2) {
        // 3 matches no branch, so SetAlive is called once.
        m_phase.SetCurrent(m_phase.current.x, 3.0);
        SetAlive(false);
    }
}
