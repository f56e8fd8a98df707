#include "app/AppDelegate.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "engine/scene/VantrelSceneLogo.h"
#include "port/app/AppDriver.h"
#include "port/app/AppOptions.h"
#include "port/core/HeapMemory.h"
#include "port/core/Paths.h"

int main(int argc, char** argv)
{
    port::HeapMemory::MapLargeBlocksApart();
    port::AppOptions options;
    if (!port::AppOptions::Parse(argc, argv, &options))
        return 1;
    if (!options.bundle.empty())
        port::Paths::SetBundle(options.bundle);
    if (!options.home.empty())
        port::Paths::SetHome(options.home);

    // The two engine scenes register themselves with the scene manager as IDs 0 and 1.
    VantrelSceneLogo::GetInstance();
    RXProjectSceneMain::GetInstance();

    // The application object lives as long as the process.
    AppDelegate* application = new AppDelegate();
    return port::AppDriver::Create(options)->Run(*application);
}
