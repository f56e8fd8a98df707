#pragma once
// The daily missions: a bingo board of nine mission cells and four line rewards. The server
// hands out the day's board and records what was received; the client counts the progress
// the game reports and keeps it in a checksummed file of the save folder. The popup of the
// board sends the three requests; the screen that polls the replies offers them to
// HandleResponse. Frame thread only.

#include "game/foundation/records/OnedayLineRewardDef.h"
#include "game/foundation/records/OnedayMissionDef.h"
#include "game/foundation/records/OnedayMissionLine.h"
#include "game/foundation/records/OnedayMissionSlot.h"

#include <cstdint>
#include <map>
#include <string>

class TiXmlDocument;
class TiXmlElement;
class RequestParams;
struct RXHttpRequest;

typedef int PopupHandle;

class OnedayMissionProcess {
  public:
    static constexpr int kSlotCount = 9;
    static constexpr int kBannerParam = 20;
    static constexpr int kLineCount = 4;
    static constexpr int kBingoLineCount = 8;
    static constexpr const char* kProgressFile = "rx_private_odmf.dat";
    static constexpr const char* kMissionTable = "/bin/odmi.bin";
    static constexpr const char* kLineRewardTable = "/bin/odmr.bin";
    // Slot bits of each bingo line: columns 0-2, rows 0-2, then both diagonals.
    static constexpr int kBingoLineSlots[kBingoLineCount] = {0x49, 0x92, 0x124, 0x7, 0x38, 0x1C0, 0x111, 0x54};

    // The first call builds the board from the tables and the progress file.
    static OnedayMissionProcess* GetInstance();

    // Rebuilds the state from the two tables and the progress file.
    void Initialize();
    // Deletes the progress file and rebuilds: an empty board, day number 0.
    void ResetProgress();
    // Forgets the tables, the board and every flag, reading no file: as before the first use.
    void Clear();

    // Adds `amount` to every open mission of the kind that the sub-kind matches (-1 matches
    // all; kind-0 reports carry a unit id). Cheap: battle code calls it per event. Kinds 0, 1
    // and 5 are written to the file by the battle scene when it ends.
    void AddProgress(int kind, int subKind, int amount);

    // False when nothing was sent.
    bool RequestInitialize();
    bool RequestSlotReward(int slotIndex);
    bool RequestLineReward(int lineIndex);
    // True when the record was one of the board's replies (46, 47, 48) and was handled. The
    // save upload (74) that went ahead of one of them is applied, but answers false.
    bool HandleResponse(RXHttpRequest* record);

    // False when the file does not open.
    bool FileLoad();
    bool FileSave();

    // Null outside 0-8 and 0-3.
    OnedayMissionSlot* GetSlot(int index);
    OnedayMissionLine* GetLine(int index);
    const OnedayMissionDef* FindMission(int id) const;
    const OnedayLineRewardDef* FindLineReward(int id) const;
    // Attach the definition of the id; an index outside the board or an unknown id changes nothing.
    void SetSlotMission(int index, int id);
    void SetLineReward(int index, int id);
    // Completed slots set the bingo lines, which unlock line rewards at 1, 3, 5 and 8 lines.
    void UpdateBingo();
    // Open slots at their goal become completed, without a banner.
    void CheckCompleted();

    bool IsInitialized() const { return m_initialized; }
    bool IsNewDay() const { return m_newDay; }
    int GetDayNumber() const { return m_dayNumber; }
    int GetCompletedMask() const { return m_completedMask; }
    int GetLineMask() const { return m_lineMask; }
    const char* GetDescription() const { return m_description.c_str(); }
    // The day of the month the board was refreshed on; -1 while a new board is due.
    int GetDayStamp() const { return m_dayStamp; }
    void SetCoopFlag(bool on) { m_coopFlag = on; }
    // Each returns its flag and clears it.
    bool TakeSlotRewardDone() { return Take(&m_slotRewardDone); }
    bool TakeLineRewardDone() { return Take(&m_lineRewardDone); }
    bool TakeErrorShown() { return Take(&m_errorShown); }

  private:
    OnedayMissionProcess() = default;
    OnedayMissionProcess& operator=(OnedayMissionProcess&&) = default;

    static bool Take(bool* flag);
    void ResetBoard();
    void ReadMissionTable();
    void ReadLineRewardTable();
    bool IsMatching(const OnedayMissionSlot& slot, int kind, int subKind) const;
    void ShowCompleted(int kind);
    void ShowIndicator();
    void HideIndicator();
    void ShowError(const char* text);
    void ShowServerText(const TiXmlElement& server);
    RequestParams BaseParams() const;
    void Send(int id, const char* script, const RequestParams& params);
    // The reply's "server" element, or null after the transfer-failure banner.
    const TiXmlElement* OpenReply(RXHttpRequest* record, TiXmlDocument* document);
    void RecvInitialize(const TiXmlElement& server);
    void RecvSlotReward(const TiXmlElement& server);
    void RecvLineReward(const TiXmlElement& server);
    void StartNewDay(const TiXmlElement& server, int dayNumber);
    void ApplyCurrencies(const TiXmlElement& server);
    void ApplySkillCounts(const TiXmlElement& server);
    static int TodaysDay();

    std::map<int, OnedayMissionDef> m_missions;
    std::map<int, OnedayLineRewardDef> m_lineRewards;
    OnedayMissionSlot m_slots[kSlotCount];
    OnedayMissionLine m_lines[kLineCount];
    int m_dayNumber = 0;
    int m_completedMask = 0;
    int m_lineMask = 0;
    std::string m_description;
    int m_perfectCount = 0;
    bool m_initialized = false;
    bool m_newDay = false;
    bool m_slotRewardDone = false;
    bool m_lineRewardDone = false;
    bool m_errorShown = false;
    bool m_coopFlag = false;
    PopupHandle m_indicator = -1;
    int m_dayStamp = -1;
};
