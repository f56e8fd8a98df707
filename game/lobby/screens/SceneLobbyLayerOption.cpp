/*
 * Lays the options out from the sizes of sheet frames, then works in a loop of touch, update and
 * draw. Touch offers a touch to the buttons in order of priority, and Update reads the resulting
 * clicks: leaving first, then answers to open popups, the setting rows, the button column and the
 * help overlay. Settings are changed in place in the player's options, which Draw reads back, so
 * this class holds no copy of them. Popups are tracked by handle, where a negative value means
 * none is open. Init must come first, as it creates the buttons that Draw and the layout depend
 * on.
 */
#include "game/lobby/screens/SceneLobbyLayerOption.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/LanguageChange.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/lobby/SceneLobby.h"
#include "game/popups/PopupLanguage.h"
#include "game/popups/web/PopupWebView.h"
#include "port/core/Settings.h"

#include <string>

namespace {

// Options sheet frames.
constexpr int kOptionPanelFrame = 0;
constexpr int kPanelTopFrame = 1;
// Label frames follow the Row order from here: 41 is music, 42 effects, 43 vibration and 44 the
// effect level.
constexpr int kFirstLabelFrame = 41;
constexpr int kSwitchAnimation = 2;
constexpr int kAccountFrame = 49;
constexpr int kOnFrame = 58;
constexpr int kOffFrame = 59;
// The effect level is added to this, so levels 0 to 2 use frames 60 to 62. The separator follows
// at 63, so a higher kMaxEffectLevel would draw it as a level.
constexpr int kFirstLevelFrame = 60;
constexpr int kSeparatorFrame = 63;
// Each column button's pressed picture is the frame after its normal one, such as 82 for 81, so
// the frames must stay in pairs.
constexpr int kLogoutFrame = 81;
constexpr int kLoginFrame = 99;
constexpr int kCreditsFrame = 85;
constexpr int kLanguageFrame = 89;
constexpr int kHelpFrame = 110;
constexpr int kHelpPanelFrame = 112;

constexpr double kRowInset = 30.0;
constexpr double kRowGap = 10.0;
constexpr double kSwitchOffset = 75.0;
constexpr double kZoneWidth = 50.0;
constexpr double kColumnFromRight = 230.0;
constexpr double kColumnTop = 15.0;
constexpr double kColumnGap = 10.0;
constexpr double kHelpPageWidth = 200.0;
constexpr double kHelpPageHeight = 40.0;
constexpr double kHelpPagesHeight = 265.0;
constexpr double kHelpPagePitch = 57.0;
constexpr double kHelpCloseSize = 50.0;
constexpr int kMaxEffectLevel = 2;
constexpr const char* kVersion = "v1.0.6";
constexpr int kAccountTextSize = 17;
constexpr double kAccountTextHeight = 66.0;
constexpr double kHelpShade = 0.6;
// The switch animation of every row but vibration runs this far ahead.
constexpr double kSwitchLead = 0.2;

// The index is the help page number, the same one that m_helpPages uses. Every path starts with a
// slash because it is joined directly to the site.
constexpr const char* kHelpPaths[SceneLobbyLayerOption::kHelpPages] = {
    "/main.asp?gameCode=qzat&amp;menu=faq", "/consult.asp?gameCode=qzat", "/guide.asp?gameCode=qzat",
    "/policy/terms_of_service.asp",         "/policy/privacy_policy.asp",
};

// Without a sheet every frame measures zero, so the layout still runs and gives empty boxes. The
// cast keeps only the low eight bits, so frame numbers must stay below 256.
VtRect FrameRect(SpriteDataManager* sheet, int frame)
{
    return sheet ? sheet->GetFrameRect(static_cast<uint8_t>(frame)) : VtRect::Make(0.0, 0.0, 0.0, 0.0);
}

// Draws the frame with its bounding box's corner at (x, y).
void DrawFrameAt(SpriteDataManager* sheet, int frame, double x, double y)
{
    if (!sheet)
        return;
    // A frame's box may not start at its origin, so the offset is taken off: with box.x at -20, a
    // wanted x of 100 is drawn at 120 and its left edge lands on 100.
    const VtRect box = sheet->GetFrameRect(static_cast<uint8_t>(frame));
    sheet->DrawFrame(frame, 0.0, x - box.x, y - box.y, 0.0, 0.0, 0.0, 0);
}

// Reads every button's click, so none stays pending.
bool AnyClicked(std::initializer_list<ButtonObject*> buttons)
{
    // The click is read on the left of the "or"; with the operands swapped, the first hit would
    // skip the reads of the buttons after it.
    bool clicked = false;
    for (ButtonObject* button : buttons)
        clicked = (button && button->IsClicked()) || clicked;
    return clicked;
}

// A button that was not made, or was already released, counts as not clicked.
bool IsClicked(ButtonObject* button)
{
    return button && button->IsClicked();
}

} // namespace

SceneLobbyLayerOption::SceneLobbyLayerOption(int layerId, ChangeSceneCallback callback) : SceneLayer(layerId, callback)
{
}

// Defined here, where ButtonObject is a complete type; the header only declares it, and the
// unique_ptr members need the full type to delete their buttons.
SceneLobbyLayerOption::~SceneLobbyLayerOption() = default;

std::string SceneLobbyLayerOption::HelpPageAddress(int page)
{
    const std::string site = port::Settings::GetString("help_site_url", "");
    // An unset site and a page outside 0 to 4 give the same empty result, which OpenHelpPage takes
    // as nothing to open.
    if (site.empty() || page < 0 || page >= kHelpPages)
        return std::string();
    return site + kHelpPaths[page];
}

bool SceneLobbyLayerOption::Init()
{
    // Both sheets are borrowed from the atlas: Release clears the pointers without deleting
    // anything.
    m_sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetLeafShop);
    m_frameSheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi1);
    m_back = ButtonObject::Make(0.0, 0.0, kBackButtonSize, kBackButtonSize, false);
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect panel = FrameRect(m_sheet, kOptionPanelFrame);
    const double stacked = panel.height + FrameRect(m_sheet, kPanelTopFrame).height;
    m_panel = VtRect::Make(static_cast<int>(screen.width / 2 + panel.x), static_cast<int>(screen.height / 2 + panel.y),
                           static_cast<int>(panel.width), static_cast<int>(panel.height));
    // Centres the panel together with the height of the top frame above it. With a screen height
    // of 600, a panel of 400 and a top of 100, the stack is 500, so 50 stays free and the panel
    // starts at 150. On a screen no taller than the stack, the panel moves down by the missing
    // height instead, 50 for a screen of 450.
    if (screen.height > stacked)
        m_panel.y = (screen.height - stacked) / 2 + FrameRect(m_sheet, kPanelTopFrame).height;
    else
        m_panel.y += stacked - screen.height;
    // The three layout methods measure from m_panel, so its final y must be set before they run.
    LayOutSettingRows();
    LayOutColumn();
    // Read once per Init. It picks the login button's picture, the popup's text and whether OK
    // resets the account or logs out, so these three agree for the whole visit.
    m_guest = UserDataManager::GetInstance()->GetLoginType() == UserDataManager::kGuestLogin;
    LayOutHelpPanel();
    return true;
}

void SceneLobbyLayerOption::LayOutSettingRows()
{
    const VtRect switchBox = m_sheet ? m_sheet->GetAnimationFrameRect(kSwitchAnimation, 0, 0) : VtRect();
    // Kept in a member because DrawSettingRows places the switch and its value at the same x as
    // these zones.
    m_switchX = m_panel.x + kRowInset + kSwitchOffset;
    double y = m_panel.y + kRowInset;
    for (int row = 0; row < kRows; ++row) {
        m_rowY[row] = y;
        // The zones split the switch without gaps: for a width of 200, the left one covers 0 to
        // 50, the middle 50 to 150 and the right 150 to 200.
        m_settings[row][kLeft] = ButtonObject::Make(m_switchX, y, kZoneWidth, switchBox.height);
        m_settings[row][kMiddle] =
            ButtonObject::Make(m_switchX + kZoneWidth, y, switchBox.width - 2 * kZoneWidth, switchBox.height);
        m_settings[row][kRight] =
            ButtonObject::Make(m_switchX + switchBox.width - kZoneWidth, y, kZoneWidth, switchBox.height);
        // Rows are spaced by the height of their own label, so a label of 40 puts the next row 50
        // lower.
        y += FrameRect(m_sheet, kFirstLabelFrame + row).height + kRowGap;
    }
}

void SceneLobbyLayerOption::LayOutColumn()
{
    const double x = m_panel.x + m_panel.width - kColumnFromRight;
    double y = m_panel.y + kColumnTop;
    const VtRect account = FrameRect(m_sheet, kAccountFrame);
    m_accountBox = VtRect::Make(x, y, account.width, account.height);
    y += account.height + kColumnGap;
    // Captures y by reference and moves it on with each call, so the order of the calls below is
    // the order of the buttons from top to bottom.
    auto next = [&](int frame) {
        const VtRect box = FrameRect(m_sheet, frame);
        auto button = ButtonObject::Make(x, y, box.width, box.height);
        y += box.height + kColumnGap;
        return button;
    };
    // Sized by the logout frame even for a guest, for whom Draw shows the login frame at the same
    // corner.
    m_login = next(kLogoutFrame);
    m_help = next(kHelpFrame);
    m_credits = next(kCreditsFrame);
    m_language = next(kLanguageFrame);
}

void SceneLobbyLayerOption::LayOutHelpPanel()
{
    const double x = m_panel.x + (m_panel.width - kHelpPageWidth) / 2;
    const double top = m_panel.y + (m_panel.height - kHelpPagesHeight) / 2;
    // Pages start 57 apart and are 40 high, which leaves 17 between them; the last one starts 228
    // below the first.
    for (int page = 0; page < kHelpPages; ++page)
        m_helpPages[page] = ButtonObject::Make(x, top + kHelpPagePitch * page, kHelpPageWidth, kHelpPageHeight);
    // Placed above the first page and 10 past the right edge of the 200 wide pages.
    m_helpClose = ButtonObject::Make(x + 210.0, top - 40.0, kHelpCloseSize, kHelpCloseSize);
}

void SceneLobbyLayerOption::Release()
{
    ServerList::GetInstance()->Disconnect(true);
    m_back.reset();
    for (auto& row : m_settings) {
        for (auto& zone : row)
            zone.reset();
    }
    m_login.reset();
    m_help.reset();
    m_credits.reset();
    m_language.reset();
    for (auto& page : m_helpPages)
        page.reset();
    m_helpClose.reset();
    m_sheet = m_frameSheet = nullptr;
    m_loginPopup = m_languagePopup = -1;
    // Any value but kMayLeave stops ButtonActions, so a released screen cannot leave a second
    // time.
    m_leaving = kReleased;
    m_guest = false;
}

void SceneLobbyLayerOption::ButtonActions()
{
    // The flag is tested first, so after the screen has left the back button is not even read.
    if (m_leaving != kMayLeave || !IsClicked(m_back.get()))
        return;
    SoundManager::GetInstance()->PlaySound(kSoundClick);
    m_leaving = kHasLeft;
    SetNextLayer(SceneLobby::kHomeLayer);
    // A host that stacks screens (the title) lets the screen go by this flag.
    SetAlive(false);
    UserDataManager::GetInstance()->Save();
}

void SceneLobbyLayerOption::Update()
{
    ButtonActions();
    // Popups are answered before UpdateColumn can open one, so a popup opened in this frame is
    // first asked in the next.
    AnswerPopups();
    UpdateSettings();
    UpdateColumn();
    UpdateHelpPanel();
}

void SceneLobbyLayerOption::AnswerPopups()
{
    AnswerLoginPopup();
    AnswerLanguagePopup();
}

void SceneLobbyLayerOption::AnswerLoginPopup()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (m_loginPopup < 0)
        return;
    if (popups->IsButtonClicked(m_loginPopup, kMessageOkButton)) {
        popups->ClosePopup(m_loginPopup);
        // The handle is forgotten before the account changes, so the same answer is not handled
        // again in a later frame.
        m_loginPopup = -1;
        if (m_guest)
            SocialManager::GetInstance()->ResetAccount();
        else
            SocialManager::GetInstance()->LogOut();
    } else if (popups->IsButtonClicked(m_loginPopup, kMessageNoButton)) {
        popups->ClosePopup(m_loginPopup);
        m_loginPopup = -1;
    }
}

void SceneLobbyLayerOption::AnswerLanguagePopup()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (m_languagePopup < 0)
        return;
    const int language = PopupLanguage::TakeChoice(m_languagePopup);
    // A negative choice means that nothing was picked yet. The popup then stays open until a
    // language is chosen or No is clicked; language 0 is a valid choice.
    if (language < 0 && !popups->IsButtonClicked(m_languagePopup, kMessageNoButton))
        return;
    popups->ClosePopup(m_languagePopup);
    m_languagePopup = -1;
    if (language >= 0)
        LanguageChange::Apply(language);
}

bool SceneLobbyLayerOption::IsRowClicked(int row)
{
    // For the on and off rows the whole switch is one toggle, so it does not matter which zone was
    // hit. The effect level reads its zones separately in StepEffectLevel.
    return AnyClicked({m_settings[row][kLeft].get(), m_settings[row][kMiddle].get(), m_settings[row][kRight].get()});
}

// A changed setting reaches the local save at once, so a game closed on this screen keeps it.
void SceneLobbyLayerOption::UpdateSettings()
{
    // Init makes all the zones together, so the first one tells whether any exist; before Init and
    // after Release there is nothing to read.
    if (!m_settings[0][0])
        return;
    UserOptions* options = UserDataManager::GetInstance()->GetOptions();
    SoundManager* sounds = SoundManager::GetInstance();
    bool changed = false;
    if (IsRowClicked(kVibration)) {
        options->vibrationOn = options->vibrationOn ? 0 : 1;
        changed = true;
    }
    if (IsRowClicked(kMusic)) {
        options->musicOn = options->musicOn == 1 ? 0 : 1;
        // The option alone does not touch the stream, so music is started or released here to
        // match the new value.
        if (options->musicOn == 1)
            sounds->PlayCurrentBGM();
        else
            sounds->ReleaseStreams();
        changed = true;
    }
    if (IsRowClicked(kEffects)) {
        options->effectSoundsOn = options->effectSoundsOn ? 0 : 1;
        // The click is heard only when effects are switched on; switching them off adds no sound
        // here.
        if (options->effectSoundsOn)
            sounds->PlaySound(kSoundClick);
        changed = true;
    }
    // The call stands on the left so that it runs even when another row has already changed. All
    // changes of one frame share the single save below.
    changed = StepEffectLevel() || changed;
    if (changed)
        UserDataManager::GetInstance()->Save();
}

bool SceneLobbyLayerOption::StepEffectLevel()
{
    // A reference into the player's options, so the steps below write straight to them.
    int32_t& level = UserDataManager::GetInstance()->GetOptions()->effectLevel;
    bool stepped = false;
    if (IsClicked(m_settings[kEffectLevel][kLeft].get())) {
        // The level wraps within 0 to 2: left goes from 0 to 2, while the middle and right zones
        // go from 2 to 0. If both directions are clicked in one frame, they cancel out but still
        // count as a step.
        level = level - 1 < 0 ? kMaxEffectLevel : level - 1;
        stepped = true;
    }
    if (AnyClicked({m_settings[kEffectLevel][kMiddle].get(), m_settings[kEffectLevel][kRight].get()})) {
        level = level + 1 > kMaxEffectLevel ? 0 : level + 1;
        stepped = true;
    }
    return stepped;
}

void SceneLobbyLayerOption::UpdateColumn()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (IsClicked(m_credits.get()))
        SetNextLayer(kCreditsLayer);
    if (IsClicked(m_login.get())) {
        // The handle is kept so that AnswerLoginPopup can ask for the two buttons added here in
        // later frames.
        m_loginPopup = popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize,
                                         TextScript::GetInstance()->GetText(m_guest ? "login" : "logout"));
        popups->AddButton(m_loginPopup, kMessageOkButton);
        popups->AddButton(m_loginPopup, kMessageNoButton);
    }
    if (IsClicked(m_language.get()))
        m_languagePopup = popups->OpenPopup(kPopupLanguage, PopupManager::kTextSize, "");
    if (IsClicked(m_help.get()))
        m_helpOpen = true;
}

void SceneLobbyLayerOption::UpdateHelpPanel()
{
    // UpdateColumn runs earlier in the same Update, so a help click is already in effect here and
    // in the next Draw and Touch.
    if (!m_helpOpen)
        return;
    for (int page = 0; page < kHelpPages; ++page) {
        if (IsClicked(m_helpPages[page].get()))
            OpenHelpPage(page);
    }
    if (IsClicked(m_helpClose.get()))
        m_helpOpen = false;
}

void SceneLobbyLayerOption::OpenHelpPage(int page)
{
    const std::string address = HelpPageAddress(page);
    if (address.empty()) {
        VtDebug_Log("SceneLobbyLayerOption : no help site set, page %d not opened", page);
        return;
    }
    PopupManager* popups = PopupManager::GetInstance();
    const PopupHandle handle = popups->OpenPopup(kPopupWebView, 0, "");
    // The popup is looked up by handle and type, and the address is set only if a web view was
    // found.
    if (auto* view = popups->FindPopupAs<PopupWebView>(handle, kPopupWebView))
        view->OpenUrl(address.c_str());
}

// The order of the list is the priority: the first button that takes the touch ends the search, so
// one touch presses at most one button. Missing buttons are skipped.
bool SceneLobbyLayerOption::TouchFirst(std::initializer_list<ButtonObject*> buttons)
{
    for (ButtonObject* button : buttons) {
        if (button && button->Touch())
            return true;
    }
    return false;
}

void SceneLobbyLayerOption::Touch()
{
    // The open overlay is modal: touches that miss its buttons are dropped and do not reach the
    // options beneath. The pages are listed by hand, so a change of kHelpPages must be made here
    // too.
    if (m_helpOpen) {
        TouchFirst({m_helpPages[0].get(), m_helpPages[1].get(), m_helpPages[2].get(), m_helpPages[3].get(),
                    m_helpPages[4].get(), m_helpClose.get()});
        return;
    }
    if (TouchFirst({m_back.get()}))
        return;
    for (int row : {kVibration, kEffectLevel, kMusic, kEffects}) {
        if (TouchFirst({m_settings[row][kLeft].get(), m_settings[row][kMiddle].get(), m_settings[row][kRight].get()}))
            return;
    }
    TouchFirst({m_language.get(), m_login.get(), m_credits.get(), m_help.get()});
}

void SceneLobbyLayerOption::Draw()
{
    // Stands for all the buttons, which Init makes together with this one. Without it, a draw
    // before Init or after Release would dereference null column buttons.
    if (!m_back)
        return;
    Vtgraphic_State_Push();
    DrawFrameAt(m_sheet, kOptionPanelFrame, m_panel.x, m_panel.y);
    const double middle = m_panel.y + m_panel.height / 2;
    if (m_sheet) {
        m_sheet->DrawFrame(kSeparatorFrame, 0.0, m_panel.x + 100, middle, 0.0, 0.0, 0.0, 0);
        m_sheet->DrawFrame(kSeparatorFrame, 0.0, m_panel.x + m_panel.width / 2 + 50, middle, 0.0, 0.0, 0.0, 0);
    }
    DrawSettingRows();
    DrawAccountBox();
    DrawColumnButton(*m_login, m_guest ? kLoginFrame : kLogoutFrame);
    DrawColumnButton(*m_credits, kCreditsFrame);
    DrawColumnButton(*m_language, kLanguageFrame);
    DrawColumnButton(*m_help, kHelpFrame);
    if (m_frameSheet)
        m_frameSheet->DrawAnimation(kScreenHeaderAnimation, TimeManager::GetInstance()->GetTotalTime(), 0.0, 0.0, 0.0,
                                    0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0);
    m_back->Draw();
    // Drawn last, so its shade also covers the header and the back button.
    if (m_helpOpen)
        DrawHelpPanel();
    Vtgraphic_State_Pop();
}

void SceneLobbyLayerOption::DrawSettingRows() const
{
    const UserOptions* options = UserDataManager::GetInstance()->GetOptions();
    // Indexed by Row, so the entries must keep the enum's order: music, effects, vibration, effect
    // level. An effect level of 1 gives frame 61.
    const int values[kRows] = {options->musicOn ? kOnFrame : kOffFrame, options->effectSoundsOn ? kOnFrame : kOffFrame,
                               options->vibrationOn ? kOnFrame : kOffFrame, kFirstLevelFrame + options->effectLevel};
    const double time = TimeManager::GetInstance()->GetTotalTime();
    for (int row = 0; row < kRows; ++row) {
        DrawFrameAt(m_sheet, kFirstLabelFrame + row, m_panel.x + kRowInset, m_rowY[row]);
        if (m_sheet) {
            const VtRect box = m_sheet->GetAnimationFrameRect(kSwitchAnimation, 0, 0);
            m_sheet->DrawAnimation(kSwitchAnimation, row == kVibration ? time : time + kSwitchLead, 0.0,
                                   m_switchX - box.x, m_rowY[row] - box.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0);
        }
        // The value goes over the switch at the same corner, so it must be drawn after the
        // animation.
        DrawFrameAt(m_sheet, values[row], m_switchX, m_rowY[row]);
        for (const auto& zone : m_settings[row])
            zone->Draw();
    }
}

std::string SceneLobbyLayerOption::GetAccountText() const
{
    TextScript* texts = TextScript::GetInstance();
    // One text at a time: a missing key's text lives in a shared buffer.
    std::string text = std::string("ID : ") + UserDataManager::GetInstance()->GetEmail() + "\n";
    text += texts->GetText("current_version");
    text += std::string(kVersion) + "\n";
    text += texts->GetText("new_version");
    text += kVersion;
    return text;
}

void SceneLobbyLayerOption::DrawAccountBox() const
{
    DrawFrameAt(m_sheet, kAccountFrame, m_accountBox.x, m_accountBox.y);
    const VtRect box = VtRect::Make(m_accountBox.x + 5, m_accountBox.y + 15, m_accountBox.width, kAccountTextHeight);
    // The temporary string lives until the end of this statement, so its characters stay valid for
    // the whole DrawText call.
    StringManager::GetInstance()->DrawText(box, GetAccountText().c_str(), 0, VtGraphic_Color::Make(1.0, 1.0, 1.0),
                                           kAccountTextSize, 0.0f, false);
}

void SceneLobbyLayerOption::DrawColumnButton(ButtonObject& button, int frame) const
{
    const VtRect rect = button.GetRect();
    // The next frame is the pressed picture: help shows 110 at rest and 111 while held down.
    DrawFrameAt(m_sheet, button.IsDown() ? frame + 1 : frame, rect.x, rect.y);
    button.Draw();
}

void SceneLobbyLayerOption::DrawHelpPanel() const
{
    const VtRect screen = VtDevice_GetScreenRect();
    // The inner push and pop keep the black colour and the 0.6 alpha to the shade, so the panel
    // after it is drawn with the caller's state.
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(0.0, 0.0, 0.0);
    Vtgraphic_Alpha_Set(kHelpShade);
    Vtgraphic_Rect_Fill(screen.x, screen.y, screen.width, screen.height);
    Vtgraphic_State_Pop();
    const VtRect help = FrameRect(m_sheet, kHelpPanelFrame);
    DrawFrameAt(m_sheet, kHelpPanelFrame, m_panel.x + (m_panel.width - help.width) / 2,
                m_panel.y + (m_panel.height - help.height) / 2);
}
