#pragma once
// A currency shop the money bar shows over the current scene (the battle result's): the bar
// updates, draws and touches it, and deletes it once it is closed.

class ShopOverlay {
  public:
    virtual ~ShopOverlay() = default;

    virtual void RefreshList() = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;
    virtual void Touch() = 0;
    virtual bool IsClosed() const = 0;
    virtual bool IsShown() const = 0;
};
