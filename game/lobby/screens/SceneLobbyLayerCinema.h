#pragma once
// The cinema screen (lobby layer 11): hosts the cinema list and, once the list has closed,
// asks for the options screen and clears its alive flag, so both the lobby and the title's
// stack let it go. It may be deleted while open.

#include "game/lobby/SceneLayer.h"

#include <memory>

class CinemaList;

class SceneLobbyLayerCinema : public SceneLayer {
  public:
    static constexpr int kOptionsLayer = 8;

    SceneLobbyLayerCinema(int layerId, ChangeSceneCallback callback);
    ~SceneLobbyLayerCinema() override;

    bool Init() override;
    void Draw() override;
    void Update() override;
    void Release() override;
    void Touch() override;
    void ButtonActions() override {}
    void Hook() override {}
    bool HasPendingNotice() override { return false; }

    CinemaList* GetList() const { return m_list.get(); }

  private:
    std::unique_ptr<CinemaList> m_list;
};
