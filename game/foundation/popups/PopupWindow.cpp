/*
 * Places, draws and polls a popup's buttons, which the window owns in a map ordered by id. The add
 * methods measure a sprite, set a touch rectangle against the frame and lay the text out again, so
 * a call depends on what earlier ones put in the map. Touches then pass through OnTouch, and
 * IsButtonClicked or OnUpdate picks up the resulting clicks. OnDraw turns each id into an image
 * and calls the button's own Draw, which refreshes the place its touch tests use.
 */
#include "game/foundation/popups/PopupWindow.h"

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/ButtonObject.h"

#include <string>

namespace {

constexpr int kTallFrameAnimation = 4;
constexpr int kCheckBoxAnimation = 80;
constexpr int kCheckMarkAnimation = 115;
constexpr int kGreeNetwork = 4;
constexpr int kSocialButton = 118;
constexpr int kGreeSocialImage = 180;
constexpr int kSlotBuyButton = 19;
constexpr size_t kMaximumRowButtons = 2;
constexpr size_t kTextButtonLength = 127;
// Button row: distance from the frame's bottom edge; the message button's extra touch margin.
constexpr double kRowBottomMargin = 30.0;
constexpr double kMessageTouchMargin = 15.0;
// How far the close button reaches above the frame, and its extra size.
constexpr double kCloseButtonLift = 25.0;
constexpr double kResultRewardCloseButtonLift = 15.0;
constexpr double kCloseButtonGrowth = 30.0;
// Text buttons below the frame.
constexpr double kTextButtonLift = 20.0;
constexpr double kTextButtonGap = 10.0;
constexpr double kTextButtonHeight = 50.0;
// Tall frame: check box and message button margins, text box cut.
constexpr double kCheckBoxMargin = 15.0;
constexpr double kTallMessageButtonMargin = 20.0;
constexpr double kTallTextHeightCut = 150.0;
// Neighbouring animated buttons run this far apart so they move out of step.
constexpr double kStaggerSeconds = 0.5;

// Frame images of the icon buttons (the next frame while held down).
int IconFrameOf(int id)
{
    switch (id) {
    case 111:
        return 173;
    case 66:
        return 171;
    case 114:
        return 176;
    case 116:
        return 178;
    case 118:
        return 180;
    default:
        // Sends DrawButton on to its animation branches; frame numbers from 0 up count as icons.
        return -1;
    }
}

// Null gives an empty caption, and a longer text is cut to 127 bytes. The result is a copy,
// independent of the pointer passed in.
std::string ButtonText(const char* text)
{
    const std::string whole = text ? text : "";
    return whole.substr(0, kTextButtonLength);
}

} // namespace

PopupWindow::~PopupWindow()
{
    ReleaseButtons();
}

bool PopupWindow::Init(int, const char*)
{
    return true;
}

// AddButton measures the button by this image. DrawButton doesn't use it: it takes the social
// button's frame from IconFrameOf.
int PopupWindow::ImageOf(int id)
{
    if (id == kSocialButton && SocialManager::GetInstance()->GetSocialType() == kGreeNetwork)
        return kGreeSocialImage;
    return id;
}

bool PopupWindow::HasOwnClickSound(int id)
{
    return id == kMessageButton || id == kConfirmButton;
}

// The last argument of Create is false for the two ids that HasOwnClickSound names, and MoveButton
// has to pass the same value when it creates the button again.
ButtonObject* PopupWindow::NewButton(int id, const VtRect& rect) const
{
    ButtonObject* button = new ButtonObject();
    button->Create(rect.x, rect.y, rect.width, rect.height, !HasOwnClickSound(id));
    return button;
}

// Creates the same object anew at (x, y) with its old size, so the pointer in the map stays valid.
// An id without a button is ignored.
void PopupWindow::MoveButton(int id, double x, double y)
{
    ButtonObject* button = GetButton(id);
    if (!button)
        return;
    const VtRect rect = button->GetRect();
    button->Create(x, y, rect.width, rect.height, !HasOwnClickSound(id));
}

// The touch area starts one image width left of the frame's right edge and, being 30 larger than
// the image, ends 30 beyond it. With a frame at (100, 200), 400 wide, and a 50 by 50 image, it is
// 80 by 80 at (450, 175), or at (450, 185) for the result reward popup.
VtRect PopupWindow::CloseButtonRect() const
{
    const VtRect frame = FrameOnScreen();
    const VtRect image = FrameBounds(kCloseButton);
    const double lift = m_type == kPopupSceneResultReward ? kResultRewardCloseButtonLift : kCloseButtonLift;
    return VtRect::Make(frame.x + frame.width - image.width, frame.y - lift, image.width + kCloseButtonGrowth,
                        image.height + kCloseButtonGrowth);
}

void PopupWindow::AddButton(int id)
{
    if (id == kCloseButton) {
        SetButton(id, NewButton(id, CloseButtonRect()));
        return;
    }
    // The whole map is counted, so a close button added first leaves room for one more. A close
    // button added last still fits, because its branch above returns before this test.
    if (m_buttons.size() >= kMaximumRowButtons) {
        VtDebug_Log("PopupWindow : no room for button %d", id);
        return;
    }
    const VtRect frame = FrameOnScreen();
    const VtRect image = AnimationBounds(ImageOf(id));
    VtRect rect = VtRect::Make(frame.x + (frame.width - image.width) / 2,
                               frame.y + frame.height - image.height - kRowBottomMargin, image.width, image.height);
    // A second button turns the centred one into a pair around the frame's quarter points. In a
    // frame at x 100, 400 wide, an 80 wide button alone stands at 260; as a pair they stand at 160
    // and 360, with centres at 200 and 400.
    if (m_buttons.size() == 1) {
        const int firstId = m_buttons.begin()->first;
        const VtRect first = m_buttons.begin()->second->GetRect();
        MoveButton(firstId, frame.x + (frame.width - first.width) / 2 - frame.width / 4,
                   frame.y + frame.height - first.height - kRowBottomMargin);
        rect.x += frame.width / 4;
    }
    // Widened only after the image has been placed, so the image keeps its spot; DrawButton adds
    // the margin back.
    if (id == kMessageButton)
        rect = VtRect::Make(rect.x - kMessageTouchMargin, rect.y - kMessageTouchMargin,
                            rect.width + 2 * kMessageTouchMargin, rect.height + 2 * kMessageTouchMargin);
    SetButton(id, NewButton(id, rect));
    ShrinkTextBoxAbove(rect.y);
}

// Ends the text box at the button's top edge. Text shorter than the box moves down by a quarter of
// the spare height: 120 of text in a box of 200 moves it by 20.
void PopupWindow::ShrinkTextBoxAbove(double buttonTop)
{
    VtRect box = GetTextBox();
    box.height = buttonTop - box.y;
    const double textHeight = TextHeight();
    if (textHeight < box.height)
        box.y += (box.height - textHeight) / 4;
    LayoutText(box.x, box.y, box.width, box.height);
}

void PopupWindow::AddTextButton(int, const char* text)
{
    // Only the first button lifts the frame, which makes room for the row beneath it; later ones
    // share that row.
    if (m_buttons.empty())
        m_frameRect.y -= kTextButtonLift;
    const std::string caption = ButtonText(text);
    ButtonObject* button = new ButtonObject();
    // The empty rectangle is a placeholder. LayoutTextButtons gives every text button its real
    // one, since each addition makes the others narrower.
    button->CreateWithText(0, 0, 0, 0, caption.c_str());
    // Stored before the layout, which takes the number of columns from the map size.
    SetButton(static_cast<int>(m_buttons.size()), button);
    LayoutTextButtons();
    SetPosition(m_frameRect.x, m_frameRect.y);
}

// Expects the keys 0 to count - 1 and at least one button, as it divides by the count.
void PopupWindow::LayoutTextButtons()
{
    const int count = static_cast<int>(m_buttons.size());
    const double gap = kTextButtonGap * count - kTextButtonGap;
    // Rounded down to whole units: three buttons under a 400 wide frame share 380, get 126 each
    // and start at offsets 0, 136 and 272.
    const int width = static_cast<int>((m_frameRect.width - gap) / count);
    for (int key = 0; key < count; ++key) {
        ButtonObject* button = GetButton(key);
        if (!button)
            continue;
        // The button's own text is freed by CreateWithText, so it goes through a copy.
        const std::string caption = ButtonText(button->GetText());
        button->CreateWithText(m_frameRect.x + width * key + kTextButtonGap * key,
                               m_frameRect.y + m_frameRect.height + kTextButtonGap, width, kTextButtonHeight,
                               caption.c_str());
    }
}

void PopupWindow::AddCheckBox()
{
    // The new frame is set before anything is placed, because the close button below asks for the
    // frame's rectangle again.
    m_frameNumber = kTallFrameAnimation;
    const VtRect tall = AnimationBounds(kTallFrameAnimation);
    m_frameRect.width = tall.width;
    m_frameRect.height = tall.height;

    // A repeated call replaces the check box but leaves m_checked as it was.
    delete m_checkBox;
    const VtRect image = AnimationBounds(kCheckBoxAnimation);
    m_checkBox = new ButtonObject();
    // The frame position is used as the centre here. At (400, 300) with a 500 by 600 frame and an
    // image 40 high, the box goes to (165, 545).
    m_checkBox->Create(m_frameRect.x - tall.width / 2 + kCheckBoxMargin,
                       m_frameRect.y + tall.height / 2 - kCheckBoxMargin - image.height, image.width, image.height);

    // Buttons added earlier were placed against the old frame. The message button moves to the
    // bottom right, opposite the check box, keeping its widened touch area.
    if (const ButtonObject* message = GetButton(kMessageButton)) {
        const VtRect rect = message->GetRect();
        MoveButton(kMessageButton, m_frameRect.x + tall.width / 2 - rect.width - kTallMessageButtonMargin,
                   m_frameRect.y + tall.height / 2 - rect.height);
    }
    if (ButtonObject* close = GetButton(kCloseButton)) {
        const VtRect rect = CloseButtonRect();
        close->Create(rect.x, rect.y, rect.width, rect.height, true);
    }
    // The old text layout is dropped first, as the text now gets a box derived from the tall
    // frame.
    ReleaseText();
    LayoutText(m_frameRect.x + tall.x + kTextInsetX, m_frameRect.y + tall.y + kTextInsetTop,
               tall.width - 2 * kTextInsetX, tall.height - kTallTextHeightCut);
}

// The check box is not in m_buttons, so its click is read here instead of through IsButtonClicked,
// and no sound is started.
void PopupWindow::OnUpdate()
{
    if (m_checkBox && m_checkBox->IsClicked())
        m_checked = !m_checked;
}

// The first taker ends the search. Where areas overlap, the check box wins, then the button with
// the lowest id.
bool PopupWindow::OnTouch()
{
    if (m_checkBox && m_checkBox->Touch())
        return true;
    for (const auto& entry : m_buttons) {
        if (entry.second && entry.second->Touch())
            return true;
    }
    return false;
}

bool PopupWindow::IsButtonClicked(int id)
{
    ButtonObject* button = GetButton(id);
    if (!button || !button->IsClicked())
        return false;
    // Reached only for a real click, so polling an idle or missing button each frame stays silent.
    SoundManager::GetInstance()->PlaySound(HasOwnClickSound(id) ? kSoundSelect : kSoundClick);
    return true;
}

void PopupWindow::OnDraw()
{
    // Restarts with every frame, so a button keeps the same time offset from one frame to the
    // next.
    int staggered = 0;
    for (const auto& entry : m_buttons) {
        if (entry.second)
            DrawButton(entry.first, *entry.second, &staggered);
    }
    DrawCheckBox();
}

void PopupWindow::DrawButton(int id, ButtonObject& button, int* staggered)
{
    const VtRect rect = button.GetRect();
    const int held = button.IsDown() ? 1 : 0;
    if (id == kCloseButton) {
        if (m_sheet)
            m_sheet->DrawFrame(kCloseButton, 0.0, rect.x + 10, rect.y + 10, 0.0, 0.0, 0.0,
                               SpriteDataManager::kFlipNone);
    } else if (IconFrameOf(id) >= 0) {
        DrawFrameAt(IconFrameOf(id) + held, rect.x, rect.y);
    } else if (id == kMessageButton) {
        // Undoes the touch margin: the image is drawn where it was measured, 15 inside the
        // rectangle.
        DrawAnimationAt(kMessageButton + held, rect.x + kMessageTouchMargin, rect.y + kMessageTouchMargin, GameTime());
    } else if (id == kSlotBuyButton && m_type == kPopupSlotBuy) {
        DrawAnimationAt(kSlotBuyButton + held, rect.x + 10, rect.y + 10, GameTime());
    } else {
        // Only buttons drawn by this branch advance the counter: the first runs at game time, the
        // second 0.5 seconds ahead.
        DrawAnimationAt(id + held, rect.x, rect.y, GameTime() + kStaggerSeconds * (*staggered)++);
    }
    // Records where the button was drawn for its touch tests, and draws its text.
    button.Draw();
}

void PopupWindow::DrawCheckBox()
{
    if (!m_checkBox)
        return;
    m_checkBox->Draw();
    const VtRect rect = m_checkBox->GetRect();
    DrawAnimationAt(kCheckBoxAnimation, rect.x, rect.y, GameTime());
    if (m_checked)
        DrawAnimationAt(kCheckMarkAnimation, rect.x + 10, rect.y + 10, GameTime());
}

// Subtracting the bounds cancels the image's own offset: with bounds starting at -40 and x at 100,
// the frame is drawn at 140 and its left edge lands on 100. Without a sheet nothing is drawn.
void PopupWindow::DrawFrameAt(int frame, double x, double y)
{
    if (!m_sheet)
        return;
    const VtRect bounds = FrameBounds(frame);
    m_sheet->DrawFrame(frame, 0.0, x - bounds.x, y - bounds.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
}

void PopupWindow::DrawAnimationAt(int animation, double x, double y, double time)
{
    if (!m_sheet)
        return;
    const VtRect bounds = AnimationBounds(animation);
    m_sheet->DrawAnimation(animation, time, 0.0, x - bounds.x, y - bounds.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                           SpriteDataManager::kFlipNone);
}

void PopupWindow::OnClose()
{
    ReleaseButtons();
}

// Runs on close and again from the destructor. The map is emptied and the check box set to null,
// so the second run finds nothing to free; the destructor's call covers a popup that was not
// closed.
void PopupWindow::ReleaseButtons()
{
    for (auto& entry : m_buttons) {
        if (!entry.second)
            continue;
        entry.second->Release();
        delete entry.second;
    }
    m_buttons.clear();
    if (m_checkBox)
        m_checkBox->Release();
    delete m_checkBox;
    m_checkBox = nullptr;
}

void PopupWindow::SetButton(int id, ButtonObject* button)
{
    auto found = m_buttons.find(id);
    // Storing the same pointer again must not delete it, or the map would keep a dangling one.
    if (found != m_buttons.end() && found->second != button)
        delete found->second;
    // Null may be stored too. The key then still counts in the map's size, while drawing, touch
    // and GetButtonIds skip it.
    m_buttons[id] = button;
}

ButtonObject* PopupWindow::GetButton(int id) const
{
    auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

std::vector<int> PopupWindow::GetButtonIds() const
{
    std::vector<int> ids;
    for (const auto& entry : m_buttons) {
        if (entry.second)
            ids.push_back(entry.first);
    }
    return ids;
}
