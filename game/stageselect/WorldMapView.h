#pragma once
// One world of the stage map in one difficulty mode: the world's background, a marker per
// stage slot laid out by the world-map file, stars, stage numbers and the picture of whoever
// holds each cleared stage's best score; a veil over a locked world and, once, the unlock
// sequence of a world just reached. A tap on a marker becomes a stage number the stage-map
// panel collects. The view also keeps the world's stage-rank cache fresh from the server.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/maps/StageMapFile.h"
#include "game/foundation/ui/Tween.h"
#include "game/stageselect/WorldMapMarker.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ButtonObject;
class SpriteDataManager;
class StageRecord;
class TiXmlElement;
struct StageRankEntry;

class WorldMapView {
  public:
    static constexpr int kSlots = 20;
    static constexpr const char* kFileFormat = "map/rx_world_worldmap_new_%d.dat";
    static constexpr const char* kRankScript = "worldstagerank.php";

    WorldMapView();
    virtual ~WorldMapView();
    WorldMapView(const WorldMapView&) = delete;
    WorldMapView& operator=(const WorldMapView&) = delete;

    // Sets the view up for a world in the current mode; the result of Load.
    bool Init(int world);
    // Looks in the save folder, then in the bundle; false when the file is missing, empty
    // or damaged (the view then has no markers).
    bool Load(const char* fileName);
    // Taps, lock and unlock sequence, rank cache.
    void Update();
    void DrawMap();
    void DrawOverlay();
    void Touch();

    // The tapped stage (slot + 20 x mode) or -1; taking it clears it.
    int TakeSelectedStage();
    // The best score's holder of the stage's marker and the score (null and 0 when none).
    SocialUser* FindStageRank(int stage, int* score) const;
    // The first valid marker of the stage, or null.
    const WorldMapMarker* FindMarker(int stage) const;
    // The stage button of a slot; an empty rectangle when the slot has none.
    VtRect GetStageButtonRect(int slot) const;
    // The stars a clickable marker shows: its stars, or for a stage played with friends one
    // half star per clear; at most three symbols.
    static void CountStars(const WorldMapMarker& marker, int* full, bool* half);
    bool IsLocked() const { return m_locked; }
    bool IsUnlockPlaying() const { return m_unlockPlaying; }
    int GetMode() const { return m_mode; }
    int GetWorld() const { return m_world; }
    void SetSlideOffset(double x) { m_slideOffset = x; }

    // Reads the world's cache file into the markers; false when it is missing or stale.
    bool ReadRankCache();
    // Sends the world's ranking request and opens the network indicator.
    void RequestRanks();
    // Handles a finished reply of the ranking request; true once it was handled.
    bool ReceiveRanks();

  private:
    // The slots' icons of an open and a cleared stage.
    static constexpr int kOpenIcon = 4;
    static constexpr int kClearedIcon = 5;

    static std::string FileName(int world);
    void DecideLock();
    // False, with one log line, when the file does not fit its layout.
    bool ParseMap(const void* bytes, int length, const char* fileName);
    void BuildMarker(int index, int slot);
    void DecideMarkerLook(WorldMapMarker* marker, const StageRecord* record) const;
    void AddStageButton(const WorldMapMarker& marker, int slot);
    WorldMapMarker* FindValidMarker(int stage);
    void UpdateLock();
    void AdvanceUnlock();
    void UpdateRanks();
    // The player holds each stage whose marker score is not above the own score.
    void ApplyOwnScores(const std::vector<StageRankEntry>& own, SocialUser* me);
    void MergeRanks(const TiXmlElement& server, std::vector<StageRankEntry>* friends, std::vector<StageRankEntry>* own);
    void MergeFriendRecord(const StageRankEntry& record, const std::vector<StageRankEntry>& own);
    void CloseNetworkPopup();

    void DrawMarkers() const;
    void DrawBadgeAndIcon(const WorldMapMarker& marker, bool isCurrent) const;
    void DrawRankPicture(const WorldMapMarker& marker, double x, double y) const;
    void DrawStarsAndPlate(const WorldMapMarker& marker) const;
    void DrawTutorialGuide() const;
    bool IsTutorialGuideShown() const;
    int SlotOf(const WorldMapMarker& marker) const { return marker.stage % kSlots; }

    int m_world = 0;
    int m_mode = 0;
    int m_selectedStage = -1;
    VtRect m_screen;
    double m_originX = 0.0;
    double m_originY = 0.0;
    StageMapFile m_file;
    std::vector<WorldMapMarker> m_markers;
    SpriteDataManager* m_icons = nullptr;
    SpriteDataManager* m_background = nullptr;
    float m_phases[kSlots] = {};
    double m_slideOffset = 0.0;
    std::map<int, std::unique_ptr<ButtonObject>> m_buttons;
    bool m_locked = false;
    bool m_nextToUnlock = false;
    bool m_unlockPlaying = false;
    Tween m_lockLoop;
    Tween m_unlockTween;
    // -1 not started, 0 waiting for the reply, 1 reply handled, 2 done.
    int m_rankState = -1;
    int m_networkPopup = -1;
};
