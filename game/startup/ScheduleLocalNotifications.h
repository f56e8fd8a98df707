#pragma once
// Schedules the game's reminder notifications when the application enters the background.
// In this form there are no reminders to schedule.

void ScheduleLocalNotifications();
