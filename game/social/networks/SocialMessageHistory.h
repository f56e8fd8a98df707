#pragma once
// When the player last sent each kind of social message to each receiver, and whether a
// kind's interval for a receiver is over. Times are wall-clock seconds. The history is kept
// across launches in "MsgHistory_<player id>.sav" in the Documents folder (little-endian):
// the number of kinds, then per kind its number, the number of entries and per entry the
// id length, the id with its NUL and the send time as a double.

#include <map>
#include <string>

class SocialMessageHistory {
  public:
    // Ids of this length or more (with the NUL) end a load.
    static constexpr unsigned kLongestStoredId = 256;

    // Sets or replaces the kind's minimum time between two messages to one receiver.
    void SetInterval(int kind, double seconds);
    // The game's resend intervals of message kinds 0 to 9 in seconds, the same in every network.
    static constexpr double kStandardIntervals[] = {86400, 86400, 60, 5, 5, 86400, 3600, 60, 86400, 5};
    // Sets the standard intervals.
    void SetStandardIntervals();
    // The receiver's send time for the kind becomes now.
    void Record(const std::string& receiverId, int kind);
    // True when the kind has no send times, the receiver was never sent one, or the kind's
    // interval (0 when never set) has passed since the last one.
    bool CanSend(const std::string& receiverId, int kind) const;
    // 0 when none.
    double GetLastTime(const std::string& receiverId, int kind) const;
    // Forgets every interval and every send time.
    void Clear();

    // Writes the unexpired send times to the player's file; nothing when the id is not a
    // plain file-name part or the file cannot be written.
    void Save(const std::string& playerId) const;
    // Adds the file's send times to those held; a missing file adds nothing, and a damaged
    // one keeps what was read before the damage.
    void Load(const std::string& playerId);

  private:
    using SendTimes = std::map<std::string, double>;

    // False (and logged) for an id that cannot name a file.
    static bool FilePath(const std::string& playerId, std::string* path);
    std::string Encode() const;
    void Decode(const std::string& bytes);

    std::map<int, double> m_intervals;
    std::map<int, SendTimes> m_sendTimes;
};
