#pragma once
// The first screen of stage selection: a row of worlds swiped sideways, each shown by a
// WorldMapView in the difficulty last chosen for it, with a mode tab (normal, hard, chaos),
// the hard and chaos opening popups, the story cut-ins over the map and a back button to
// the lobby. A tapped stage raises a flag the scene collects with the world and stage.
// The mode chosen per world lives in one process-wide table, so it survives leaving and
// re-entering stage selection; the start-up releases it when the world flags change.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"

#include <memory>
#include <vector>

class SceneStageSelect;
class SpriteDataManager;
class WorldMapView;
struct SocialUser;

class StageMapPanel {
  public:
    static constexpr int kStagesPerMode = 20;

    StageMapPanel();
    ~StageMapPanel();
    StageMapPanel(const StageMapPanel&) = delete;
    StageMapPanel& operator=(const StageMapPanel&) = delete;

    // Makes the zero-filled table when there is none, or grows it to the world count
    // keeping the modes already chosen.
    static void MakeWorldModeTable();
    // Null while there is none.
    static std::vector<int>* GetWorldModeTable();
    static void ReleaseWorldModeTable();

    // Chooses the world and stage to open on, builds the views and opens hard or chaos
    // mode when the player earned it; true.
    bool Init(SceneStageSelect* owner, int world, bool remember);
    void Update();
    void Draw();
    void DrawBackButton();
    void Touch();
    void Release();

    // True once after a stage was tapped.
    bool TakeStageChosen();
    int GetWorld() const { return m_world; }
    // 0-59, -1 before the first choice.
    int GetSelectedStage() const { return m_selectedStage; }
    // The holder of the stage's best score in the current world; null (score untouched)
    // without a current view.
    SocialUser* FindStageRank(int stage, int* score) const;
    void PlayShowIntro();
    void Show(bool shown);
    void Reveal() { Show(true); }
    // True drops the neighbour views; false builds them again.
    void SetLeaving(bool leaving);
    VtPoint GetMapCentre() const;
    bool IsBackPressed() const { return m_backPressed; }
    // Where the back button answers, as last drawn.
    VtRect GetBackRect() const { return m_backRect; }
    VtRect GetModeTabRect() const { return m_tabRect; }
    // The back button and the mode tab rest slid in.
    bool IsSlidIn() const { return !m_show.IsActive() && m_show.GetX() == 1.0f; }
    WorldMapView* GetCurrentView() const { return m_current.get(); }
    double GetSlideOffset() const { return m_slide.GetX(); }
    // Positive while pulled past the first world, negative past the last.
    double GetOverDrag() const { return m_edge.GetX(); }

    // Every normal (hard) stage that is not played with friends has three stars, and the
    // world's hard (chaos) mode is not opened yet.
    static bool CanOpenHardMode(int world);
    static bool CanOpenChaosMode(int world);

  private:
    std::unique_ptr<WorldMapView> BuildView(int world) const;
    void BuildNeighbours();
    static int ChooseWorld(int requested);
    static int ChooseStage(int world, bool remember);
    void OpenEarnedModes();
    void OpenModePopup(const char* textKey);
    void OpenExplainPopup(const char* textKey);
    void ClosePopupsOnClick();
    void FinishSettling();
    bool IsUnlockPlaying() const;
    int WorldCount() const;
    int& ModeOf(int world) const;

    void TouchBegan(VtPoint at);
    void TouchMoved(VtPoint at);
    void TouchEnded();
    void PressBack();
    void PressModeTab();
    void MoveShow(float to);

    void DrawViews();
    void DrawWorldDots();
    void DrawArrows();
    void DrawEdgeHint();
    void DrawModeTab();

    SceneStageSelect* m_owner = nullptr;
    int m_world = 0;
    int m_selectedStage = -1;
    std::unique_ptr<WorldMapView> m_current;
    std::unique_ptr<WorldMapView> m_next;
    std::unique_ptr<WorldMapView> m_previous;
    VtRect m_screen;
    SpriteDataManager* m_interface = nullptr;
    SpriteDataManager* m_icons = nullptr;
    SpriteDataManager* m_tabs = nullptr;
    SpriteDataManager* m_edgeSet = nullptr;
    // x is the current view's slide offset.
    Tween m_slide;
    bool m_settling = false;
    double m_lastTouchX = 0.0;
    double m_lastSampleTime = 0.0;
    bool m_flick = false;
    bool m_tabPressed = false;
    Tween m_show;
    Tween m_loop;
    // x is the accumulated over-drag at either end.
    Tween m_edge;
    VtRect m_backRect;
    VtRect m_tabRect;
    bool m_backPressed = false;
    bool m_stageChosen = false;
    int m_explainPopup = -1;
    int m_modeOpenPopup = -1;

    static std::unique_ptr<std::vector<int>> s_worldModes;
};
