#pragma once
// The second-world invitation of the lobby: a popup the lobby scene creates, drives and
// deletes itself, with a go button and a corner button. Three process-wide flags, never
// saved, decide whether the lobby shows it and whether the world map opens on the second
// world. Progress counts once the first world's clear mask is above 30.

#include "engine/platform/system/VtPoint.h"
#include "game/foundation/popups/PopupBase.h"

class ButtonObject;

class Event_LeadSecondWorld : public PopupBase {
  public:
    // Sets the lobby and world-map flags; both stay off once the first world is finished.
    static void SetEnabled(bool enabled);
    // The lobby flag once the progress is reached.
    static bool IsLobbyPopupEnabled();
    static bool IsWorldMapJumpEnabled(bool skipProgressCheck);
    static bool IsWorldMapJumpDone();
    static void SetWorldMapJumpDone(bool done);

    Event_LeadSecondWorld();
    ~Event_LeadSecondWorld() override;

    void OnUpdate() override;
    void OnDraw() override;
    // The go button first, then the corner button.
    bool OnTouch() override;
    void OnClose() override;

    bool WasAccepted() const { return m_goPressed; }
    bool WasClosed() const { return m_cornerPressed; }
    VtRect GetGoRect() const;
    VtRect GetCornerRect() const;

  private:
    ButtonObject* m_goButton = nullptr;
    ButtonObject* m_cornerButton = nullptr;
    VtPoint m_centre;
    bool m_goPressed = false;
    bool m_cornerPressed = false;
};
