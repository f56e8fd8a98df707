/*
 * Runs the defence-mode check in two stages: SetMode marks it pending, and the next OnUpdate
 * serves it once. The outcome is either a request code that waits for TakeRequest or a banner with
 * the opening condition.
 */
#include "game/social/PopupSocial.h"

#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/text/TextScript.h"

#include <algorithm>

double rankRefreshTime = 0.0;

namespace {

constexpr uint64_t kDefenceOpenMask = 14;
constexpr int kBannerParam = 24;

} // namespace

PopupSocial::PopupSocial()
{
    SetMode(kClosed);
}

void PopupSocial::SetMode(int mode)
{
    m_pageKind = kNoPage;
    // Other views collapse to closed, so SetMode(8) stores 0. Closing also drops a check still
    // pending, but leaves tabs and request code alone.
    m_mode = mode == kDefenceCheck ? kDefenceCheck : kClosed;
    m_defenceCheckPending = mode == kDefenceCheck;
}

void PopupSocial::AddTab(int kind)
{
    if (std::find(m_tabs.begin(), m_tabs.end(), kind) == m_tabs.end())
        m_tabs.push_back(kind);
}

int PopupSocial::TakeRequest()
{
    const int code = m_requestCode;
    m_requestCode = kRequestNone;
    return code;
}

void PopupSocial::OnUpdate()
{
    PopupWindow::OnUpdate();
    if (m_defenceCheckPending) {
        m_defenceCheckPending = false;
        ServeDefenceCheck();
    }
}

void PopupSocial::ServeDefenceCheck()
{
    // A plain numeric comparison: 14 is refused, 15 passes. On success the mode stays at the
    // check.
    if (UserDataManager::GetInstance()->GetWorldClearBits(0) > kDefenceOpenMask) {
        m_requestCode = kRequestDefence;
        return;
    }
    PopupManager::GetInstance()->OpenPopup(PopupManager::kBannerType, kBannerParam,
                                           TextScript::GetInstance()->GetText("defensemode_open_condition"));
    if (m_mode == kDefenceCheck)
        SetMode(kClosed);
}
