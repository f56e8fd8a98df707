#pragma once
// A picture transfer that a worker thread waits on. The transfer object is made, started,
// cancelled and deleted only by tasks posted to the main thread; its status callback (also
// on the main thread) copies the received body and wakes the worker, which waits in
// 1-second steps.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ProfileImageTransfer {
  public:
    enum class Outcome { Received, Failed, TimedOut, Stopped };

    ProfileImageTransfer();
    // Posts the deletion of the transfer object; the last fetch has ended by then.
    ~ProfileImageTransfer();
    ProfileImageTransfer(const ProfileImageTransfer&) = delete;
    ProfileImageTransfer& operator=(const ProfileImageTransfer&) = delete;

    // Fetches the URL and blocks until the transfer ended. After `limitSeconds` of wall
    // time, or once `keepGoing` answers false, the transfer is cancelled (and awaited).
    // Received means a complete, non-empty body, which is then in `body`.
    Outcome Fetch(const std::string& url, double limitSeconds, const std::function<bool()>& keepGoing,
                  std::vector<unsigned char>* body);

  private:
    struct State;
    static void OnStatus(void* caller, int status);

    std::shared_ptr<State> m_state;
};
