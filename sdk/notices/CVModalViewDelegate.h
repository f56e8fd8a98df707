#pragma once
// The receiver of the notice board's result codes when the board has no handler: the
// parent view controller, when it is one of these.

class CVModalViewDelegate {
  public:
    virtual ~CVModalViewDelegate() = default;

    virtual void callbackCorvaPop(int code) = 0;
};
