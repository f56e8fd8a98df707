#pragma once
// The battle's server requests and the hero revival offer: the soul price at the start, the
// hero revival (offered for 31 seconds of the wall clock after the hero fell, while the game
// clock stands) and the pet form bought from the interface, and the skill uses reported on
// leaving. Each request has a local settlement for when the server does not answer (or no
// server is known); the local data file then carries the change to the server later. The
// scene owns it; it reaches the scene's battle through its friendship.

#include <memory>

class CurrencyShop;
class RequestParams;
class SceneGame;
class TiXmlElement;
struct RXHttpRequest;
struct RevivalOverlay;

class GameRequests {
  public:
    explicit GameRequests(SceneGame& scene);
    ~GameRequests();

    // At most one reply of this battle's requests per call.
    void DispatchReplies();
    void RequestUseSoul();
    void RequestRevival();
    void RequestPetRevival();
    // Reports the skill uses before leaving; leaves at once when no skill was used.
    void LeaveBattle(int nextScene);
    void ClosePopups();

    // False when there is nothing to offer.
    bool OfferRevival();
    void UpdateRevivalCountdown();
    void RevivalTouch();
    void CloseRevival();
    // While the currency shop is open it has the frame; true then.
    bool RunShop();
    const RevivalOverlay* GetRevival() const { return m_revival.get(); }
    CurrencyShop* GetShop() const { return m_shop.get(); }

    void OnUseSoulReply(const TiXmlElement* server);
    void OnUseSoulOffline();
    void OnReviveReply(const TiXmlElement* server);
    void OnReviveOffline();
    void OnPetReviveReply(const TiXmlElement* server);
    void OnPetReviveOffline();
    void OnSkillCountReply(const TiXmlElement* server);

  private:
    void SendRequest(int id, const char* script, const RequestParams& params);
    RXHttpRequest* TakeOwnReply();
    void HandleReply(RXHttpRequest* reply);
    void HandleFailedRequest(int id);
    void TakeBattleStartSoul();
    void Revive();
    void SetCurrenciesFrom(const TiXmlElement* server);
    void ShowBanner(const char* text);
    void OpenShop();
    void SendRevivalRequest(int id, int aliveType);
    int RevivalPrice() const;

    SceneGame& m_scene;
    int m_revivalWait = -1;
    int m_petRevivalWait = -1;
    int m_leaveWait = -1;
    int m_nextScene;
    std::unique_ptr<RevivalOverlay> m_revival;
    std::unique_ptr<CurrencyShop> m_shop;
};
