#pragma once
// Writes a movie script ("opening.xml", "ending.xml"): ROOT > SCENE_DATA > FLOW elements in
// play order, times in milliseconds.

#include "tests/support/scripts/ScriptXml.h"

#include <string>

namespace testsupport {

class MovieScriptWriter {
  public:
    // Type 0: move 0 centred, 1-4 from the left, top, right, bottom; fade 1 in, 2 out.
    MovieScriptWriter& Animation(int animation, int move, int fadeType, int fadeMs, int waitMs);
    // Type 1: play 1 plays, 0 stops; a delay above 0 plays it later.
    MovieScriptWriter& Sound(int sound, int play, int delayMs);
    // Type 2.
    MovieScriptWriter& Wait(int waitMs);
    // Type 3.
    MovieScriptWriter& BlackFade(int fadeMs, int waitMs);
    // Type 4.
    MovieScriptWriter& Credits();
    // Type 90.
    MovieScriptWriter& Caption(const std::string& text, int waitMs);
    // Type 100.
    MovieScriptWriter& Marker();
    // Any type with exactly these further attributes.
    MovieScriptWriter& Flow(int type, const ScriptXml::Attributes& attributes = {});

    std::string Document() const;

  private:
    std::string m_flows;
};

} // namespace testsupport
