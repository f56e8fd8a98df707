#pragma once
// The engine's bridge to the Kakao client package. Only the access token is asked for here;
// without a platform object there is none.

class VtKakao {
  public:
    static VtKakao* GetInstance();

    // The signed-in session's access token; null when there is none.
    const char* AccessToken_Get();

  private:
    VtKakao() = default;
};
