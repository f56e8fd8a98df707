#pragma once
// The empty root of the engine's ad-attribution entry point.

class VtAdtraceBase {
  public:
    virtual ~VtAdtraceBase() = default;
};
