/*
 * Keeps a snapshot of the soul amount from a reply and counts down from it on the game clock. Read
 * fixes the starting second, Step moves the current one and reports when a fresh reply is needed,
 * and Draw shows whichever of amount or countdown Step last selected. Without calls to Step the
 * countdown stands still.
 */
#include "game/coop/SNGSoulInfo.h"

#include "game/coop/CoopDrawing.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/NumberFont.h"

#include <algorithm>

#include <cstdio>
#include <string>

namespace {

constexpr int kToggleSeconds = 5;
constexpr int kSoulSymbol = 26;
constexpr int kDigitFont = 0;
constexpr int kBonusFont = 6;
constexpr int kRightAligned = 1;
constexpr double kSymbolGap = 4.0;

int WholeSeconds()
{
    return static_cast<int>(CoopDrawing::Now());
}

// Draws right-aligned ending at `right`; returns the left edge.
double DrawLeftOf(int font, double right, double top, const std::string& text)
{
    NumberFont* digits = NumberFont::GetInstance();
    digits->DrawString(font, kRightAligned, static_cast<float>(right), static_cast<float>(top), text.c_str(), 0);
    return right - digits->MeasureString(font, text.c_str()).width;
}

} // namespace

std::unique_ptr<SNGSoulInfo> SNGSoulInfo::Read(const TiXmlElement& server)
{
    auto soul = std::make_unique<SNGSoulInfo>();
    XmlReadChildInt(&server, "soul", &soul->soul);
    XmlReadChildInt(&server, "soulbonus", &soul->bonus);
    XmlReadChildInt(&server, "soulmax", &soul->maximum);
    XmlReadChildInt(&server, "soultime", &soul->secondsToCharge);
    // All three times start equal, so the full soultime remains and the first switch of display is
    // counted from the reply.
    soul->start = WholeSeconds();
    soul->now = soul->start;
    soul->lastToggle = soul->start;
    return soul;
}

bool SNGSoulInfo::Step()
{
    now = WholeSeconds();
    // At or above the maximum no charge is awaited, so an expired timer doesn't ask for a reply.
    if (soul + bonus < maximum && RemainingSeconds() < 1)
        return true;
    if (now - lastToggle > kToggleSeconds) {
        showCountdown = !showCountdown;
        lastToggle = now;
        if (soul + bonus > maximum)
            showCountdown = false;
    }
    return false;
}

void SNGSoulInfo::Draw(SpriteDataManager* sprites, double right, double top) const
{
    if (showCountdown) {
        // Remaining time goes below zero when the timer expires at the maximum, so it is held at
        // 0. For example, 3725 seconds print as 01:02:05.
        const int seconds = std::max(RemainingSeconds(), 0);
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
        DrawLeftOf(kDigitFont, right, top, text);
        return;
    }
    double x = right;
    if (maximum > 0) {
        // Parts are drawn from right to left, each ending at the left edge of the last: soul 7,
        // bonus 2 and maximum 10 read 7+2/10.
        x = DrawLeftOf(kDigitFont, x, top, "/" + std::to_string(maximum));
        if (bonus > 0)
            x = DrawLeftOf(kBonusFont, x, top, "+" + std::to_string(bonus));
        x = DrawLeftOf(kDigitFont, x, top, std::to_string(soul));
    }
    const VtRect symbol = CoopDrawing::SymbolRect(sprites, kSoulSymbol);
    if (sprites)
        sprites->DrawSymbol(kSoulSymbol, x - kSymbolGap - symbol.width - symbol.x, top - symbol.y, 0, 0, 0, 1, 0);
}
