#pragma once
// OpenAL sound. For now only the suspend and resume that application events call.

class VtOpenAL {
public:
    static VtOpenAL* GetInstance();

    static void Suspend();
    static void Resume();
};
