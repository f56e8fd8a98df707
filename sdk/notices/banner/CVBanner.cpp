#include "sdk/notices/banner/CVBanner.h"

std::string CVBanner::getVersion()
{
    return kVersion;
}
