#pragma once
// What the purchase-popup tests stand on: the lobby test environment with the offer
// sprites (set 199) and the purchase texts, the loopback game server in the server list,
// the player (sequence number, e-mail, leaf 10, blue 100, soul 5) and a store catalogue
// whose products are "pack_<idx>" for the indexes given. Frames run the popups only.
// No GoogleTest here.

#include "engine/platform/system/VtPoint.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

class ButtonObject;

namespace testsupport {

struct PopupListing;

class OfferTestBed {
  public:
    static constexpr int kUserSeq = 42;
    static constexpr const char* kEmail = "buyer@example.com";
    static constexpr int kLeaf = 10;
    static constexpr int kBlue = 100;
    static constexpr int kSoul = 5;
    // Purchases a test may start; their billing register steps are held unanswered.
    static constexpr int kHeldBillingRegisters = 8;

    using Pixels = LobbyTestEnvironment::Pixels;

    // A test that reads the drawn pixels back asks for them.
    explicit OfferTestBed(std::initializer_list<int> storeIndexes = {}, Pixels pixels = Pixels::Unread);

    LobbyTestEnvironment& Env() { return m_env; }
    FakeServer& Server() { return m_server; }

    void Frame() { m_env.Frame(); }
    void Frames(int count);
    // Frames until `done`, running the main-thread tasks between them; false after 5 s.
    bool FramesUntil(const std::function<bool()>& done);
    // A tap (began, then ended) at the button's centre.
    void Tap(const ButtonObject* button);
    // The newest open popup of the type, if any.
    static std::optional<PopupListing> Newest(int type);
    static int CountOfType(int type);
    // The text of a key, as the text table holds it.
    static std::string Text(const char* key);
    // The requests of a script the server received, oldest first.
    std::vector<FakeRequestRecord> RequestsOf(const std::string& script) const;

  private:
    LobbyTestEnvironment m_env;
    FakeServer m_server;
};

} // namespace testsupport
