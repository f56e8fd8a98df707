#include "engine/sound/VtOpenAL.h"

VtOpenAL* VtOpenAL::GetInstance()
{
    static VtOpenAL* instance = new VtOpenAL();
    return instance;
}

void VtOpenAL::Suspend() {}

void VtOpenAL::Resume() {}
