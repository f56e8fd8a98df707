#pragma once
// Whether the Kakao bridge may send a message of a type to a friend now: each type has a
// resend limit in seconds (registered by the game, kept in memory only), each send is
// recorded with the receiver's id, the type and the time, and at most one send is in
// flight. The records survive restarts in "MessageHistory.dat" of the caches folder's
// "VtKakao" folder: the packed image of version 2, the count and 20-byte records
// {int64 receiver id, int32 type, float64 time}, newest first, little-endian.
// The limits and the records each have their own lock; the pending send has none (frame
// calls and main-thread outcomes are serialised by the frame mutex).

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class VtKakaoMessage;
class VtKakaoUserInfo;

class VtKakaoMessageHistory {
  public:
    static constexpr int32_t kFormatVersion = 2;
    static constexpr const char* kFolderName = "VtKakao";
    static constexpr const char* kFileName = "MessageHistory.dat";
    // Answers of CanSend.
    static constexpr int kSendable = 1;
    static constexpr int kTimeLimit = -1;
    static constexpr int kPending = -2;
    static constexpr int kUndefinedType = -3;

    // Loads the file.
    VtKakaoMessageHistory();

    // Updates the type's limit, or adds it.
    void TimeLimitToResend_Set(int type, double seconds);
    // -1.0 and a log line for a type without a limit.
    double TimeLimitToResend_Get(int type);
    // In this order: a send pending -2; no record 1; no limit -3; the limit over 1, else -1.
    int CanSend(const VtKakaoUserInfo& user, int type);
    bool IsSendable(const VtKakaoUserInfo& user, int type) { return CanSend(user, type) == kSendable; }
    // CanSend for the message's receiver (none: no record) and type.
    int CanSendMessage(const VtKakaoMessage& message);
    // 0 when there is no record.
    double LastSendTime_Get(const VtKakaoUserInfo& user, int type);

    // Forgets the pending send; with a message, remembers it as the one in flight.
    void Pending_Set(const VtKakaoMessage* message);
    // Removes the record of the pending send (it failed).
    void Pending_Remove();
    // Records a send (replacing the receiver's record of that type) and saves; a type
    // without a limit is logged and not recorded.
    void Record_Add(const VtKakaoMessage& message);
    // Removes every record whose limit is over; one of a type without a limit at once.
    void Expired_Remove();
    // Empties the limits and the records, then loads the file.
    void Reload();
    // Replaces the records with those of the file. A file of version 1 or less is deleted;
    // a count promising more records than the file holds reads those there (one log line).
    void Load();
    // Writes the records atomically (0600, folder 0700).
    void Save();

    // "<caches>/VtKakao".
    static std::string Folder();

  private:
    struct Record {
        int64_t receiverId;
        int32_t type;
        double time;
    };
    struct Limit {
        int type;
        double seconds;
    };

    static int64_t ReceiverId(const VtKakaoMessage& message);
    static void LogUndefined(int type);
    // The type's limit without a log line.
    std::optional<double> FindLimit(int type);
    // The newest record of (type, receiver); needs the records' lock.
    std::deque<Record>::iterator FindRecord(int type, int64_t receiverId);
    // A copy of the newest record of (type, receiver), under the records' lock.
    std::optional<Record> Record_Find(int type, int64_t receiverId);
    void ReadRecords(const uint8_t* payload, size_t length);

    std::mutex m_limitsLock;
    std::vector<Limit> m_limits;
    std::mutex m_recordsLock;
    std::deque<Record> m_records;
    std::optional<Record> m_pending;
};
