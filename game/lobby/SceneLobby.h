#pragma once
// Game scene 4: the lobby. It owns one lobby screen at a time, chosen by layer id, and
// switches screens with a short black fade: the screen stores the id it wants next, the
// lobby fades out over 0.12 s, closes and deletes it, builds and opens the new one within
// one update and fades back in. The screen keeps updating and drawing during the fades but
// gets no touches. The lobby also owns the second-world invitation while that event is due.

#include "game/battle/Scene.h"

class Event_LeadSecondWorld;
class SceneLayer;
class SpriteDataManager;
class Tween;

class SceneLobby : public Scene {
  public:
    static constexpr int kKind = 999;
    static constexpr int kHomeLayer = 19;
    static constexpr int kMainLayer = 2;

    // `startLayer` is the first screen: the home screen, or the shop screen after a visit
    // to the currency shop.
    SceneLobby(int layerCount, ChangeSceneCallback callback, int startLayer);
    ~SceneLobby() override;

    void Draw(int flag) override;
    void Touch(int flag) override;
    void Update() override;
    void OnEnter() override { Enter(); }
    int GetKind() override { return kKind; }

    // The current screen's start-of-visit check.
    bool Enter();
    // Replaces the current screen by the one of the id; an id outside the table keeps it.
    void ChangeLayer(int layerId);
    // Starts the fade-out for a non-zero id when no fade runs.
    void StartFadeOut(int layerId);
    // The running fade's black, 0 to 1; the host fades its own overlays with it.
    float GetFadeAmount() const;
    bool IsMainLayerShown() const { return m_mainLayerShown; }
    void SetMainLayerShown(bool shown) { m_mainLayerShown = shown; }

    SceneLayer* GetLayer() const { return m_layer; }
    Event_LeadSecondWorld* GetInvitation() const { return m_invitation; }

  private:
    // Null for an id outside the table.
    SceneLayer* BuildLayer(int layerId) const;
    void UpdateFades();
    void UpdateInvitation();
    // What the home screen does when the invitation is accepted over another screen.
    void GoToStageSelect();

    SceneLayer* m_layer = nullptr;
    bool m_mainLayerShown = false;
    Tween* m_fadeOut = nullptr;
    Tween* m_fadeIn = nullptr;
    bool m_fadeInPending = false;
    Event_LeadSecondWorld* m_invitation = nullptr;
    SpriteDataManager* m_currencySheet = nullptr;
};
