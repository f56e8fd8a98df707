#pragma once
// Bounds the resends of one log-in script: after a failed attempt the script goes out
// again two seconds later on the game clock, at most three attempts in a row; the third
// failure ends the series.

class LoginRetry {
  public:
    static constexpr int kMostAttempts = 3;
    static constexpr double kDelaySeconds = 2.0;

    // A new series: a new log-in, or an answer that was not a failure.
    void Reset();
    // Counts a failed attempt at `now` (game-clock seconds): true when a resend is
    // scheduled, false once the series has used its attempts (a new series starts then).
    bool Fail(double now);
    // True once, when the scheduled resend is due.
    bool TakeDue(double now);

  private:
    int m_failures = 0;
    bool m_pending = false;
    double m_dueTime = 0.0;
};
