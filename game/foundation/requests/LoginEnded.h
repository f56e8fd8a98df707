#pragma once
// The game server's refusal of a request whose log-in it no longer knows (the log-in
// ended, or the server lost it): its message key is "login_ended". A screen that gets it
// settles what it can on the device and leaves through the start-up scene, which logs in
// again.

class TiXmlElement;

class LoginEnded {
  public:
    static constexpr const char* kMessage = "login_ended";

    // Whether the reply's "szMessage" is that refusal's.
    static bool Says(const TiXmlElement* server);
};
