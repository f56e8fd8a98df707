/*
 * Builds a movie script by appending one FLOW element per call to a single string, so the order of
 * calls is the order in the script. The named methods only turn their arguments into attributes;
 * Flow adds the type, formats the element and returns the writer for chaining. Document wraps the
 * text gathered so far and can be called at any point.
 */
#include "tests/support/scripts/MovieScriptWriter.h"

namespace testsupport {

namespace {

std::string Text(int value)
{
    return std::to_string(value);
}

} // namespace

MovieScriptWriter& MovieScriptWriter::Animation(int animation, int move, int fadeType, int fadeMs, int waitMs)
{
    return Flow(0, {{"ANI_INDEX", Text(animation)},
                    {"MOVE_TYPE", Text(move)},
                    {"FADE_TYPE", Text(fadeType)},
                    {"FADE_TIME", Text(fadeMs)},
                    {"WAIT_TIME", Text(waitMs)}});
}

MovieScriptWriter& MovieScriptWriter::Sound(int sound, int play, int delayMs)
{
    return Flow(1,
                {{"SOUND", Text(sound)}, {"SOUNDPLAY", Text(play)}, {"SOUNDDELAY", Text(delayMs)}, {"SOUNDFADE", "0"}});
}

MovieScriptWriter& MovieScriptWriter::Wait(int waitMs)
{
    return Flow(2, {{"WAIT_TIME", Text(waitMs)}});
}

MovieScriptWriter& MovieScriptWriter::BlackFade(int fadeMs, int waitMs)
{
    return Flow(3, {{"FADE_TIME", Text(fadeMs)}, {"WAIT_TIME", Text(waitMs)}});
}

MovieScriptWriter& MovieScriptWriter::Credits()
{
    return Flow(4);
}

MovieScriptWriter& MovieScriptWriter::Caption(const std::string& text, int waitMs)
{
    return Flow(90, {{"TEXTSCRIPT", text}, {"WAIT_TIME", Text(waitMs)}});
}

MovieScriptWriter& MovieScriptWriter::Marker()
{
    return Flow(100);
}

MovieScriptWriter& MovieScriptWriter::Flow(int type, const ScriptXml::Attributes& attributes)
{
    // The type goes first and the others follow in the order given. Nothing is merged, so a
    // FLOW_TYPE among the attributes would appear twice, which XML does not allow.
    ScriptXml::Attributes all = {{"FLOW_TYPE", Text(type)}};
    all.insert(all.end(), attributes.begin(), attributes.end());
    m_flows += "    " + ScriptXml::Element("FLOW", all);
    return *this;
}

std::string MovieScriptWriter::Document() const
{
    return std::string(ScriptXml::kDeclaration) + "<ROOT>\n  <SCENE_DATA>\n" + m_flows + "  </SCENE_DATA>\n</ROOT>\n";
}

} // namespace testsupport
