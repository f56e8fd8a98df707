#pragma once
// What a benchmark program runs in: a temporary bundle and home (removed at exit) and,
// when asked, an 800x480 offscreen GL context with the logical screen and the renderer.
// One per process, made on first use.

#include <string>

class BenchEnvironment {
  public:
    static BenchEnvironment& Get();

    const std::string& Bundle() const { return m_bundle; }
    // Makes the GL context, device screen and renderer once; false without a context.
    bool StartRenderer();

  private:
    BenchEnvironment();
    ~BenchEnvironment();

    std::string m_base;
    std::string m_bundle;
    int m_rendererState = 0; // 0 not tried, 1 running, -1 failed
};
