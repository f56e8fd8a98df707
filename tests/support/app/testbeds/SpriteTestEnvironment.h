#pragma once
// What every sprite test stands on: a fresh bundle and home, the offscreen GL context with
// the renderer, the player record initialised (English) and log capture.

#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/render/GlTestContext.h"

#include <string>

namespace testsupport {

struct SpriteSheet;

class SpriteTestEnvironment {
  public:
    using Pixels = GlTestContext::Pixels;

    explicit SpriteTestEnvironment(Pixels pixels = Pixels::Read);

    std::string Bundle() const { return m_roots.Bundle(); }
    std::string SaveFolder() const;
    void WriteBundleFile(const std::string& name, const std::string& bytes) const;
    void WriteSaveFile(const std::string& name, const std::string& bytes) const;
    // Language option: 0 English, 2 Japanese.
    void SetLanguageIndex(int index) const;

    GlTestContext& Gl() { return m_gl; }
    LogCapture& Log() { return m_log; }

  private:
    TestRoots m_roots;
    GlTestContext m_gl;
    LogCapture m_log;
};

} // namespace testsupport
