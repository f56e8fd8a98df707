/*
 * Runs completions through the player's data and shows them as banners. A check that finds a
 * condition holding calls SetAchievementDone, and the player's data answers through Complete,
 * which marks the definition, queues a copy of its texts and reports it. Update then takes the
 * front of the queue through slide-in, hold and slide-out; which tween exists and whether
 * m_holdSeconds is -1 tell the phase. Draw only reads that state. Definitions have to be stored
 * before any check, since unknown ids are ignored.
 */
#include "game/foundation/managers/AchievementManager.h"

#include "engine/graphics/StringManager.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/bridges/GameCenterBridge.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"

#include <cstdio>
#include <cstring>

namespace {

enum BannerAnimation {
    kIcon = 5,
    kBanner = 7,
    kBlueReward = 8,
    kLeafReward = 9,
    kShine = 19,
};

constexpr int kAchievementReport = 1;
constexpr int kCompletePercent = 100;
constexpr float kSlideSeconds = 1.0f;
constexpr int kCosineEasing = 1;
constexpr int kHoldSeconds = 2;
// Ids run from 0 to 63, so one type can't complete more than 64 definitions; the cap also ends the
// loop if a completion fails to mark its definition.
constexpr int kMostCompletionsPerType = 64;

// The banner's parts around its drawing point (the middle of its top edge).
constexpr double kIconLeft = 300.0;
constexpr double kIconDown = 45.0;
// The text box runs from 250 left of the drawing point to 150 right of it, which leaves the reward
// at 290 clear.
constexpr double kTextLeft = 250.0;
constexpr double kTextWidth = 400.0;
constexpr double kTitleDown = 8.0;
constexpr double kTitleHeight = 30.0;
constexpr double kDescriptionHeight = 60.0;
constexpr double kRewardRight = 290.0;
constexpr double kRewardDown = 45.0;
constexpr int kTitleSize = 22;
constexpr int kRewardFont = 0;
constexpr int kCentred = 2;

// As much of the text as fits, always terminated.
template <size_t Size> void CopyText(char (&target)[Size], const char* source)
{
    // The text goes through "%s" so that a percent sign in it is not taken as a format. The source
    // must not be null.
    std::snprintf(target, Size, "%s", source);
}

// Null until the achievement sheet is loaded. Update then leaves the queue alone, so a banner
// waits for its sprites instead of being lost.
SpriteDataManager* BannerSet()
{
    SpriteDataManager* set = SpriteDataManagerAtlas::GetInstance()->Get(kSheetAchievement);
    return set && set->IsLoaded() ? set : nullptr;
}

} // namespace

AchievementManager* AchievementManager::GetInstance()
{
    static AchievementManager* instance = new AchievementManager();
    return instance;
}

// Defaulted here because the header only declares Tween, and destroying the unique_ptr members
// needs the full type.
AchievementManager::~AchievementManager() = default;

// Banners already queued still play, since each toast holds its own copy of the texts. Clear drops
// those too, with any slide or hold in progress.
void AchievementManager::Release()
{
    m_definitions.clear();
}

void AchievementManager::Clear()
{
    *this = AchievementManager();
}

// The pointer stays valid while other definitions are added, as map entries don't move, but not
// after Release or Clear.
AchievementDefinition* AchievementManager::GetAchievement(int id)
{
    auto found = m_definitions.find(id);
    return found == m_definitions.end() ? nullptr : &found->second;
}

void AchievementManager::SetDefinition(const AchievementDefinition* definition)
{
    if (definition)
        m_definitions[definition->id] = *definition;
}

int AchievementManager::FindNewlyCompleted(int conditionType)
{
    for (const auto& entry : m_definitions) {
        const AchievementDefinition& definition = entry.second;
        if (definition.completed || definition.conditionKind != conditionType || !Holds(definition))
            continue;
        // Completion goes through the player's data, which calls Complete. Returning straight
        // afterwards means the loop over the definitions never resumes after that call.
        UserDataManager::GetInstance()->SetAchievementDone(definition.id, true);
        return definition.id;
    }
    return -1;
}

void AchievementManager::CheckAllTypes()
{
    for (int type = kFirstConditionType; type <= kLastConditionType; ++type) {
        // Each pass completes at most one definition, so the type is tested again until -1 comes
        // back.
        for (int attempt = 0; attempt < kMostCompletionsPerType; ++attempt) {
            if (FindNewlyCompleted(type) == -1)
                break;
        }
    }
}

// Does not test whether the definition is already completed: a repeated call would queue a second
// banner. FindNewlyCompleted avoids this by skipping completed entries.
void AchievementManager::Complete(int id)
{
    AchievementDefinition* definition = GetAchievement(id);
    if (!definition)
        return;
    if (m_toastEnabled) {
        AchievementToast toast;
        toast.id = definition->id;
        toast.rewardType = definition->rewardKind;
        toast.rewardAmount = definition->rewardAmount;
        CopyText(toast.title, definition->name);
        CopyText(toast.description, definition->description);
        m_toasts.push_back(toast);
    }
    definition->completed = 1;
    GameCenterBridge* gameCenter = GameCenterBridge::GetInstance();
    // A completion made while logged out is not reported here; ReportAllToGameCenter can send it
    // later, as it goes by the completed marks.
    if (gameCenter->IsLogin())
        gameCenter->Report(kAchievementReport, id, kCompletePercent);
}

void AchievementManager::SetRewarded(int id)
{
    if (AchievementDefinition* achievement = GetAchievement(id)) {
        achievement->completed = 1;
        achievement->rewarded = 1;
    }
}

uint64_t AchievementManager::GetCompletedMask() const
{
    uint64_t mask = 0;
    for (const auto& entry : m_definitions) {
        const int id = entry.first;
        if (entry.second.completed && id >= 0 && id < kMaximumIds)
            mask |= uint64_t{1} << id;
    }
    return mask;
}

void AchievementManager::ApplyServerMasks(uint64_t completedMask, uint64_t rewardedMask)
{
    UserDataManager* data = UserDataManager::GetInstance();
    for (const auto& entry : m_definitions) {
        const int id = entry.first;
        // Ids outside 0-63 have no bit in the masks, so the server can't change them.
        if (id < 0 || id >= kMaximumIds)
            continue;
        const uint64_t bit = uint64_t{1} << id;
        // Rewarded is handled first. The entry is a live reference, so if this call marks the
        // definition completed through SetRewarded, the test below skips SetAchievementDone and no
        // banner appears for a reward already taken.
        if ((rewardedMask & bit) && !entry.second.rewarded)
            data->SetAchievementRewarded(id, false);
        if ((completedMask & bit) && !entry.second.completed)
            data->SetAchievementDone(id, false);
    }
}

void AchievementManager::ReportAllToGameCenter()
{
    GameCenterBridge* gameCenter = GameCenterBridge::GetInstance();
    if (!gameCenter->IsLogin())
        return;
    for (const auto& entry : m_definitions) {
        if (entry.second.completed)
            gameCenter->Report(kAchievementReport, entry.first, kCompletePercent);
    }
}

// Longer texts get smaller type so they fit the fixed box: 50 bytes still give 21, 51 give 19. The
// length is in bytes, so multi-byte characters count more than once.
int AchievementManager::DescriptionFontSize(size_t length)
{
    if (length > 100)
        return 16;
    if (length > 70)
        return 18;
    if (length > 50)
        return 19;
    return 21;
}

// The frame's offset counts as well as its height: y 10 and height 120 give 130, so a banner drawn
// at -130 ends exactly at the screen's top edge.
double AchievementManager::BannerBottom(SpriteDataManager* banner) const
{
    const VtRect frame = banner->GetAnimationFrameRect(kBanner, 0, 0);
    return frame.y + frame.height;
}

void AchievementManager::StartSlide(std::unique_ptr<Tween>* slide, double fromY, double toY)
{
    // Both ends share the screen's middle x, so the movement is purely vertical.
    const float x = static_cast<float>(VtDevice_GetScreenRect().width / 2);
    *slide = std::make_unique<Tween>();
    (*slide)->Start(x, static_cast<float>(fromY), x, static_cast<float>(toY), kSlideSeconds, kCosineEasing);
}

// Slide in, hold two seconds, slide out; the next banner starts on the frame after.
void AchievementManager::Update()
{
    if (m_toasts.empty())
        return;
    SpriteDataManager* banner = BannerSet();
    if (!banner)
        return;
    // No slide and no hold means idle, so the front of the queue starts its entrance here.
    if (m_holdSeconds == -1 && !m_slideIn && !m_slideOut) {
        StartSlide(&m_slideIn, -BannerBottom(banner), 0.0);
    } else if (m_slideIn) {
        m_slideIn->Update();
        // The position is copied before the tween is freed, because Draw falls back on it during
        // the hold.
        m_bannerX = m_slideIn->current.x;
        m_bannerY = m_slideIn->current.y;
        if (!m_slideIn->IsActive()) {
            m_holdSeconds = kHoldSeconds;
            m_slideIn.reset();
        }
    } else if (m_holdSeconds != -1) {
        // The clock starts on the hold's first frame, with 0.0 meaning not yet started; it is
        // reset below for the next banner.
        if (m_holdStart == 0.0)
            m_holdStart = TimeManager::Now();
        // A hold begun at 10.0 ends on the first frame later than 12.0.
        if (TimeManager::Now() - m_holdStart > m_holdSeconds) {
            StartSlide(&m_slideOut, 0.0, -BannerBottom(banner));
            m_holdSeconds = -1;
            m_holdStart = 0.0;
        }
    } else if (m_slideOut) {
        m_slideOut->Update();
        m_bannerX = m_slideOut->current.x;
        m_bannerY = m_slideOut->current.y;
        if (!m_slideOut->IsActive()) {
            // The toast is removed only after its exit, since Draw shows the front of the queue
            // throughout. With the tween gone as well, the next Update finds the idle state.
            m_toasts.pop_front();
            m_slideOut.reset();
        }
    }
}

void AchievementManager::Draw()
{
    if (m_toasts.empty())
        return;
    if (SpriteDataManager* banner = BannerSet())
        DrawToast(banner, m_toasts.front());
}

void AchievementManager::DrawToast(SpriteDataManager* banner, const AchievementToast& toast) const
{
    // At most one of the two tweens exists at a time; with neither, the banner stands at its
    // stored position.
    const Tween* running = m_slideIn ? m_slideIn.get() : m_slideOut.get();
    const double x = running ? running->current.x : m_bannerX;
    const double y = running ? running->current.y : m_bannerY;
    const double now = TimeManager::Now();
    banner->DrawAnimation(kBanner, now, 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
    banner->DrawAnimation(kIcon, now, 0.0, x - kIconLeft, y + kIconDown, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                          SpriteDataManager::kFlipNone);

    StringManager* strings = StringManager::GetInstance();
    const double textX = x - kTextLeft;
    strings->DrawText(VtRect::Make(textX, y + kTitleDown, kTextWidth, kTitleHeight), toast.title, 0,
                      VtGraphic_Color::Make(1.0, 0.753, 0.0), kTitleSize, 0.0f, false);
    strings->DrawText(VtRect::Make(textX, y + kTitleDown + kTitleHeight, kTextWidth, kDescriptionHeight),
                      toast.description, 0, VtGraphic_Color::Make(1.0, 1.0, 1.0),
                      DescriptionFontSize(std::strlen(toast.description)), 0.0f, true);

    // Type 1 shows the leaf icon and 0 the blue one; other types show neither icon nor amount.
    const int rewardIcon = toast.rewardType == 1 ? kLeafReward : toast.rewardType == 0 ? kBlueReward : -1;
    if (rewardIcon != -1) {
        const double rewardX = x + kRewardRight;
        const double rewardY = y + kRewardDown;
        banner->DrawAnimation(rewardIcon, now, 0.0, rewardX, rewardY, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                              SpriteDataManager::kFlipNone);
        NumberFont::GetInstance()->DrawNumber(kRewardFont, kCentred, static_cast<float>(rewardX),
                                              static_cast<float>(rewardY), toast.rewardAmount, 0);
    }
    // Drawn last so that it lies over the texts and the reward.
    banner->DrawAnimation(kShine, now, 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
}
