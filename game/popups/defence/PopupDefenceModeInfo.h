#pragma once
// The defence-mode ranking and reward board (popup type 39), this week's or last week's:
// participants, the player's ranking lines, the reward table, the featured reward pet, an
// endlessly scrolling notice and the event banner. Closing last week's board after a top
// three finish first congratulates the player; the popup manager closes the board once it
// is finished.

#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/ui/Tween.h"
#include "game/popups/defence/DefenceRankInfo.h"

#include <string>

class SpriteDataManager;
class StringUnit;

class PopupDefenceModeInfo : public PopupWindow {
  public:
    PopupDefenceModeInfo();
    ~PopupDefenceModeInfo() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override {}

    // Replaces the data; the pet, the notice and its scroll are prepared the first time only.
    void SetInfo(DefenceRankInfo info);
    bool IsDrawing() const { return m_drawing; }
    // The congratulation box's handle, -1 while none is open.
    int GetMessageHandle() const { return m_messageBox; }
    const DefenceRankInfo& GetInfo() const { return m_info; }
    SpriteDataManager* GetPetSprite() const { return m_petSprite; }
    StringUnit* GetNoticeUnit() const { return m_notice; }

    // "ranking" with the rank for ranks 1 to 3, else "ranking_grade" with rank and grade.
    static std::string RankingLine(int rank, int grade);

  private:
    static constexpr int kCentred = 2, kLeft = 0;
    void StartNoticeScroll();
    void CloseBoard();
    void DrawRewardTable();
    void DrawRankingLines();
    void DrawSheet(int animation, double x, double y);
    void DrawText(const std::string& text, double x, double y);

    SpriteDataManager* m_sheet199 = nullptr;
    SpriteDataManager* m_petSprite = nullptr;
    StringUnit* m_notice = nullptr;
    Tween m_noticeTween;
    bool m_touchEnabled = true;
    bool m_drawing = true;
    bool m_noticePrepared = false;
    VtRect m_screen;
    VtRect m_closeRect;
    VtPoint m_centre;
    int m_messageBox = -1;
    DefenceRankInfo m_info;
};
