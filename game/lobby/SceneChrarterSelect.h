#pragma once
// The hero gender choice (game scene 7), where a new player is sent before the first lobby
// visit: the screen split into two halves, one per gender. A first tap selects a half (the
// other dims), a second tap on it posts "herosex_select.php" through the request cipher. Two
// seconds after the reply the scene goes on to the lobby, or to the opening cut-scene for a
// player who has cleared nothing yet. A failed transfer or a reply without "server" is
// waited out the same two seconds and dropped, and the player may choose again.
// Frame thread; transfer statuses arrive between frames.

#include "game/battle/Scene.h"

#include <memory>

class ButtonObject;
class SpriteDataManager;
class VtHttpDownload;

class SceneChrarterSelect : public Scene {
  public:
    static constexpr int kModeGender = 2;
    static constexpr double kWaitSeconds = 2.0;
    static constexpr int kLobbyScene = 4;
    static constexpr int kCutScene = 0;

    explicit SceneChrarterSelect(int layerCount);
    ~SceneChrarterSelect() override;

    void Draw(int flag) override;
    void Touch(int flag) override;
    void Update() override;

    int GetMode() const { return m_mode; }
    // 0 left, 1 right, -1 none.
    int GetSelected() const { return m_selected; }
    const ButtonObject* GetHalf(int index) const { return m_halves[index].get(); }
    bool HasTransfer() const { return m_transfer != nullptr; }
    int GetWaitPopup() const { return m_waitPopup; }
    bool IsReplyDone() const { return m_replyDone; }

  private:
    void Init();
    void UpdateTransfer();
    void ReadReply();
    void DropTransfer();
    void Continue();
    void Send(int index);
    void DrawHalf(int index);
    static void OnTransferStatus(void* caller, int status);

    int m_mode = 0;
    SpriteDataManager* m_sprite = nullptr;
    std::unique_ptr<ButtonObject> m_halves[2];
    int m_selected = -1;
    std::unique_ptr<VtHttpDownload> m_transfer;
    // The last engine status of the transfer; 2 and above once it has ended.
    int m_transferStatus = 0;
    double m_continueAt = 0.0;
    int m_waitPopup = -1;
    bool m_replyDone = false;
};
