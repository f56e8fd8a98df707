#pragma once
// The GL library's own entry of a name that a test library stands in front of: the one found
// after this program's definition.

#include <dlfcn.h>

namespace testsupport {

template <typename Function> Function GlNext(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace testsupport
