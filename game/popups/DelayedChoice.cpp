/*
 * Delays a choice by storing one deadline that both time queries compare with the caller's clock.
 */
#include "game/popups/DelayedChoice.h"

void DelayedChoice::Choose(int value, double now)
{
    m_value = value;
    m_chosen = true;
    m_deadline = now + kReportDelay;
}

int DelayedChoice::Reported(double now) const
{
    return m_chosen && now >= m_deadline ? m_value : m_none;
}

bool DelayedChoice::IsPressed(int value, double now) const
{
    // Chosen at 10.0, the deadline is 10.3, so the button shows pressed until about 10.15.
    return m_chosen && m_value == value && m_deadline - now > kPressedTime;
}
