#pragma once
// Base of every lobby screen. A screen owns its buttons under integer ids (drawn above the
// screen's own drawing and offered touches in ascending id order) and navigates in two
// ways: by storing the lobby screen it wants next, which its owner reads after each update,
// or by calling the scene-change callback to leave the lobby for another game scene.
// Owners call Open once after construction and Close before deleting: the base destructor
// can no longer reach a screen's own Release. Frame thread only.

#include "game/battle/Scene.h"

#include <map>

class ButtonObject;
struct VtRect;

class SceneLayer {
  public:
    using ChangeSceneCallback = Scene::ChangeSceneCallback;

    // An embedded screen: no callback, no layer id.
    SceneLayer() = default;
    SceneLayer(int layerId, ChangeSceneCallback callback);
    explicit SceneLayer(ChangeSceneCallback callback);
    virtual ~SceneLayer();
    SceneLayer(const SceneLayer&) = delete;
    SceneLayer& operator=(const SceneLayer&) = delete;

    // Builds the screen; true on success.
    virtual bool Init() = 0;
    // The screen's own drawing, without the button map.
    virtual void Draw() = 0;
    virtual void Update() = 0;
    // Frees what Init built; the base frees the buttons.
    virtual void Release() = 0;
    // A touch that no button of the map took.
    virtual void Touch() = 0;
    // Reacts to clicked buttons; owners poll it before Update.
    virtual void ButtonActions() = 0;
    virtual void Hook() = 0;
    // Checks the start-of-visit notices; true while one shows.
    virtual bool HasPendingNotice() = 0;

    bool Open();
    // Release, then the buttons; a second call does nothing.
    void Close();
    void DrawLayer();
    void DrawButtons();
    void UpdateLayer() { Update(); }
    // The lowest id whose button takes the touch ends the offer; Touch gets it when none did.
    void TouchLayer();
    // Consumes the click; false for an id without a button.
    bool IsButtonClicked(int id);

    int GetNextLayer() const { return m_nextLayer; }
    void SetNextLayer(int layerId) { m_nextLayer = layerId; }
    bool IsDrawButtons() const { return m_drawButtons; }
    void SetDrawButtons(bool on) { m_drawButtons = on; }
    bool IsAlive() const { return m_alive; }
    void SetAlive(bool alive) { m_alive = alive; }
    int GetLayerId() const { return m_layerId; }
    bool IsClosed() const { return m_closed; }
    ChangeSceneCallback GetChangeSceneCallback() const { return m_changeScene; }

  protected:
    // The screen header's animation on the lobby's interface sheet.
    static constexpr int kScreenHeaderAnimation = 7;
    // The side of a screen's back button.
    static constexpr double kBackButtonSize = 70.0;
    // The buttons a screen gives the message boxes it opens.
    static constexpr int kMessageOkButton = 11;
    static constexpr int kMessageNoButton = 104;

    // Creates the button of an id, replacing one stored there.
    ButtonObject* CreateButton(int id, const VtRect& rect, bool clickSoundOn);
    // Null when the id has no button.
    ButtonObject* GetButton(int id) const;
    // Asks the host for another game scene; nothing without a callback.
    void ChangeScene(int sceneIndex);

  private:
    static void DeleteButton(ButtonObject* button);
    void ReleaseButtons();

    ChangeSceneCallback m_changeScene = nullptr;
    int m_nextLayer = 0;
    bool m_drawButtons = true;
    std::map<int, ButtonObject*> m_buttons;
    bool m_alive = true;
    int m_layerId = 0;
    bool m_closed = false;
};
