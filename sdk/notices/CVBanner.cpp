/*
 * Returns the constant kVersion as the banner's version text.
 */
#include "sdk/notices/CVBanner.h"

std::string CVBanner::getVersion()
{
    return kVersion;
}
