#pragma once
// The movie player: plays the opening (168) or the ending (169) from its XML script, a
// queue of flow items (animations that move and fade, black fades, sounds, waits, captions
// and the credit roll). Built as game scene 0 it goes on, when the movie has ended, to the
// scripted first battle (the opening for a player without a world-0 clear) or to the
// lobby; played from the cinema list (with its skip button) it only stops running. A held
// finger plays everything four times faster. Frame thread only.

#include "engine/platform/system/VtRect.h"
#include "game/battle/Scene.h"
#include "game/foundation/ui/Tween.h"
#include "game/startup/CreditEntry.h"
#include "game/startup/CutSceneFlow.h"
#include "game/startup/CutSceneSlot.h"
#include "game/startup/CutSceneSoundSlot.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class ButtonObject;
class TiXmlElement;
class SpriteDataManager;

class CutScene : public Scene {
  public:
    static constexpr int kOpening = 168;
    static constexpr int kEnding = 169;
    static constexpr int kSlotCount = 6;

    // The movie the next cut-scene plays: 168 the opening, 169 the ending.
    static inline int RequestedScene = kOpening;

    CutScene();
    ~CutScene() override;

    void Draw(int flag) override;
    void Touch(int flag) override;
    void Update() override;

    // When set, the ended movie changes to the lobby (unless the first battle follows).
    void SetReturnToLobby(bool on) { m_returnToLobby = on; }
    bool GetReturnToLobby() const { return m_returnToLobby; }
    // Once: the cinema list's skip button over the top-left corner.
    void CreateSkipButton();
    // False once the movie has ended.
    bool IsRunning() const { return m_running; }

    // The requested movie's script into the flow queue; false when it was not read.
    bool ReadScript();
    // "credit.xml" from the bundle into the credit roll, which starts scrolling.
    void ReadCredit();
    // The requested movie's script name: the localised "opening.xml" or "ending.xml".
    static std::string GetScriptName();

  private:
    static constexpr int kSmallGlyph = 30;
    static constexpr int kLargeGlyph = 0;
    static constexpr float kCaptionSeconds = 0.75f;
    void Finish();
    void RunFlow();
    // True when the item is done and leaves the queue.
    bool RunItem(CutSceneFlow* flow, double now);
    void StartAnimation(const CutSceneFlow& flow, double now);
    void StartBlackFade(CutSceneFlow* flow, double now);
    void StartSound(const CutSceneFlow& flow, double now);
    void ClearSlots();
    void ReadFlows(const TiXmlElement* sceneData);

    void DrawSlots(double now) const;
    void DrawCaption();
    void DrawCredits() const;
    void DrawCredit(const CreditEntry& entry, double y) const;
    // Capital letters, "&", ".", "!" and "?" as glyphs from `firstSymbol`; a space only
    // advances; anything else is a square outline.
    void DrawLetters(const std::string& text, double x, double y, int firstSymbol) const;
    double GlyphWidth(int symbol) const;

    std::deque<std::unique_ptr<CutSceneFlow>> m_flows;
    CutSceneSlot m_slots[kSlotCount];
    CutSceneSoundSlot m_sounds[kSlotCount];
    VtRect m_screen;
    double m_nextFlowTime = 0.0;
    std::vector<CreditEntry> m_credits;
    // Current y: the scroll distance.
    Tween m_creditRoll;
    // Current x: the caption's angle, 0 to 90 degrees.
    Tween m_caption;
    std::string m_captionText;
    // 0: none.
    double m_captionHideTime = 0.0;
    bool m_running = true;
    bool m_loaded = false;
    bool m_finishing = false;
    bool m_firstBattle = false;
    bool m_returnToLobby = false;
    int m_finishCounter = 0;
    std::unique_ptr<ButtonObject> m_skipButton;
};
