#pragma once
// The server's settings for the whole game, read from the player-data reply at their
// places and again from the event-information reply: prices, notice and invite rewards,
// the defence week and event switches, the returning-player events, social points and
// message names, the event-goods offer and the store catalogue. With `onlyPresent` (the
// event-information reply) a missing element keeps its value; otherwise a missing scalar
// writes its 0 or empty value. Lists fill at most the places they have.

class TiXmlElement;

class ServerSettingsReader {
  public:
    ServerSettingsReader(const TiXmlElement* server, bool onlyPresent);

    void ReadServiceLinks() const;
    void ReadPricesAndNotice() const;
    void ReadDefenceAndEventSwitches() const;
    void ReadEventGoods() const;
    void ReadStoreSettings() const;

  private:
    const TiXmlElement* m_server;
    bool m_onlyPresent;
};
