#include "tests/support/scripts/SampleBundleScripts.h"

#include "tests/support/scripts/CreditScriptWriter.h"
#include "tests/support/scripts/MovieScriptWriter.h"

#include <fstream>

namespace testsupport {

namespace {

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

std::string SampleBundleScripts::Opening()
{
    return MovieScriptWriter()
        .Animation(0, 0, 1, 500, 1500)
        .Caption("Long ago, the valley glowed.", 2000)
        .Animation(1, 1, 0, 0, 1500)
        .Animation(2, 3, 0, 0, 1500)
        .BlackFade(600, 1200)
        .Animation(3, 4, 1, 400, 1500)
        .Caption("Then the lights went out.", 1500)
        .Animation(4, 2, 2, 800, 1200)
        .Marker()
        .Document();
}

std::string SampleBundleScripts::Ending()
{
    return MovieScriptWriter()
        .Animation(0, 0, 1, 500, 1500)
        .Caption("The valley glows again.", 2000)
        .BlackFade(600, 1000)
        .Credits()
        .Document();
}

std::string SampleBundleScripts::Credits()
{
    return CreditScriptWriter()
        .Heading("GLIMMERFOLK")
        .Line("THANK YOU FOR PLAYING!")
        .Heading("ARMY")
        .Army(0, "SCOUT")
        .Army(3, "ARCHER")
        .Army(9, "GOLEM")
        .Heading("THE END.")
        .Document();
}

bool SampleBundleScripts::Write(const std::string& folder)
{
    bool written = WriteText(folder + "/opening_en.xml", Opening());
    written = WriteText(folder + "/ending.xml", Ending()) && written;
    return WriteText(folder + "/credit.xml", Credits()) && written;
}

} // namespace testsupport
