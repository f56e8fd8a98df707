/*
 * Gives callers a function that returns at once without any effect.
 */
#include "game/startup/ScheduleLocalNotifications.h"

void ScheduleLocalNotifications() {}
