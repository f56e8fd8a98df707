#pragma once
// When the player last sent each kind of social message to each receiver, and whether a
// kind's interval for a receiver is over. Kept in memory only; times are wall-clock seconds.

#include <map>
#include <string>

class SocialMessageHistory {
  public:
    // Sets or replaces the kind's minimum time between two messages to one receiver.
    void SetInterval(int kind, double seconds);
    // The receiver's send time for the kind becomes now.
    void Record(const std::string& receiverId, int kind);
    // True when the kind has no send times, the receiver was never sent one, or the kind's
    // interval (0 when never set) has passed since the last one.
    bool CanSend(const std::string& receiverId, int kind) const;
    // 0 when none.
    double GetLastTime(const std::string& receiverId, int kind) const;
    // Forgets every interval and every send time.
    void Clear();

  private:
    std::map<int, double> m_intervals;
    std::map<int, std::map<std::string, double>> m_sendTimes;
};
