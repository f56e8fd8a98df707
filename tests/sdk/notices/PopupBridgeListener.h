#pragma once
// Records the events the popup bridge sends to the game while it lives.

#include "game/social/bridges/VtCorvaPop.h"

#include <vector>

class PopupBridgeListener : public VtCorvaPop::Listener {
  public:
    PopupBridgeListener() { VtCorvaPop::GetInstance()->Listener_Set(this); }
    ~PopupBridgeListener() override { VtCorvaPop::GetInstance()->Listener_Set(nullptr); }
    void OnEvent(int event, int, void*) override { events.push_back(event); }
    std::vector<int> events;
};
