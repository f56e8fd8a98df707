/*
 * Answers every request for a Kakao access token with null.
 */
#include "game/social/VtKakao.h"

VtKakao* VtKakao::GetInstance()
{
    static VtKakao* instance = new VtKakao();
    return instance;
}

const char* VtKakao::AccessToken_Get()
{
    return nullptr;
}
