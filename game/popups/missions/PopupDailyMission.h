#pragma once
// The daily-mission board (popup type 48): the day's description, the nine mission cells
// with their progress and the four line rewards. Opening it asks for the day's board; then
// it claims every claimable cell and then every claimable line by itself, one request at a
// time, and flips each claimed face. A new day's board is revealed cell by cell first. The
// opener offers the board's replies to OnedayMissionProcess; a failed request closes the
// popup once its banner is up.

#include "game/foundation/popups/PopupWindow.h"

class ButtonObject;
class SpriteDataManager;
class StringUnit;
struct OnedayMissionDef;
struct OnedayLineRewardDef;

typedef int PopupHandle;

class PopupDailyMission : public PopupWindow {
  public:
    static constexpr int kBackground = 41;
    static constexpr int kRevealMilliseconds = 2500;

    enum Step { kIdle = 0, kWaitingForBoard = 1, kRevealing = 2, kClaimingSlot = 3, kClaimingLine = 4 };
    // How a cell or line is drawn.
    enum Display { kBlank = 0, kFlipping = 1, kOpen = 2, kReceived = 3 };

    PopupDailyMission();
    ~PopupDailyMission() override;

    // The handle the manager lists it under.
    void SetHandle(PopupHandle handle) override { m_handle = handle; }
    PopupHandle GetHandle() const { return m_handle; }

    void LayoutText(double x, double y, double width, double height) override;
    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override {}

    Step GetStep() const { return m_step; }
    const ButtonObject* GetCloseButton() const { return m_closeButton; }

  private:
    static constexpr int kCentred = 2;
    static constexpr double kPi = 3.14159265358979323846;
    struct Record {
        int index = 0;
        int display = kBlank;
        bool revealed = false;
        float timer = 0.0f;
    };

    void ClaimNext();
    void BuildDisplay();
    static int DisplayOf(int state);
    void ReleaseDescription();

    // Drawing (PopupDailyMissionDraw.cpp).
    void DrawDescription(double centreX, double centreY);
    void DrawBingoLines(double centreX, double centreY);
    void DrawCells(double centreX, double centreY);
    void DrawCell(Record& cell, double x, double y, int revealed);
    void DrawCellContents(int index, bool completed, double x, double y);
    void DrawLines(double centreX, double centreY);
    void DrawLine(Record& line, double x, double y, int revealed, bool mayAdvance);
    void DrawLineContents(const OnedayLineRewardDef& reward, double x, double y);
    // Advances a flip by this frame; true once it has ended.
    bool AdvanceFlip(Record& record);
    void DrawFlip(const Record& record, int fromFrame, int toFrame, double x, double y);
    void DrawBoardFrame(int frame, double x, double y, double scaleX = 1.0, double scaleY = 1.0, double alpha = 1.0);
    int RevealedCount(int total) const;

    PopupHandle m_handle = -1;
    Step m_step = kIdle;
    Record m_cells[9];
    Record m_lines[4];
    int m_revealLeft = 0;
    int m_lineMaskAtOpen = 0;
    int m_newLinesMask = 0;
    bool m_autoClaim = false;
    int m_claimedSlot = -1;
    int m_claimedLine = -1;
    ButtonObject* m_closeButton = nullptr;
    SpriteDataManager* m_board = nullptr;
    SpriteDataManager* m_skillIcons = nullptr;
    StringUnit* m_description = nullptr;
};
