/*
 * Keeps one rendered name from the shared string cache and, when the name is wider than its box, a
 * repeating tween for its position. SetName replaces both, and Update has to be called regularly
 * for the marquee to advance and restart.
 */
#include "game/foundation/popups/PopupItemEntry.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "game/foundation/ui/Tween.h"

namespace {

constexpr int kFontSize = 24;
constexpr double kRenderWidth = 512.0;
constexpr double kRenderHeight = 256.0;
constexpr float kScrollSeconds = 10.0f;
constexpr int kLeftAligned = 0;

} // namespace

PopupItemEntry::~PopupItemEntry()
{
    ReleaseName();
}

void PopupItemEntry::SetName(const char* text)
{
    ReleaseName();
    scroll.reset();
    name =
        StringManager::GetInstance()->CreateString(VtRect::Make(0, 0, kRenderWidth, kRenderHeight), text, kLeftAligned,
                                                   VtGraphic_Color::Make(1.0, 1.0, 1.0), kFontSize, 0.0f, true);
    if (NameWidth() > kNameBoxWidth) {
        scroll = std::make_unique<Tween>();
        StartScroll();
    }
}

void PopupItemEntry::Update()
{
    if (!scroll)
        return;
    scroll->Update();
    if (!scroll->IsActive() && NameWidth() > kNameBoxWidth)
        StartScroll();
}

double PopupItemEntry::NameWidth() const
{
    return name ? name->GetSize().x : 0.0;
}

void PopupItemEntry::StartScroll()
{
    // The distance grows with the name but the time does not, so longer names move faster: a width
    // of 300 runs from 235 to -300, 535 units in ten seconds.
    scroll->Start(static_cast<float>(kNameBoxWidth), 0.0f, static_cast<float>(-NameWidth()), 0.0f, kScrollSeconds,
                  Tween::kLinear);
}

void PopupItemEntry::ReleaseName()
{
    if (!name)
        return;
    StringManager::GetInstance()->ReleaseString(name);
    name = nullptr;
}
