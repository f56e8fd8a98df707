#pragma once
// The engine's network-wait indicator over the game view: type 0 the system spinner in
// the frame given to Rect_Set, type 1 the looping "loading" images centred on the
// screen, any other type nothing. Frame thread; the platform half applies at once.

class VtActivityIndicator_IOS;

class VtActivityIndicator {
  public:
    // Created on first call, never destroyed.
    static VtActivityIndicator* GetInstance();
    static VtActivityIndicator* Instance() { return GetInstance(); }

    // The spinner's frame in logical units.
    void Rect_Set(double x, double y, double width, double height);
    // Stores the type, then starts the indicator when on is 1, else stops it.
    void Active_Set(int on, int type);

  private:
    VtActivityIndicator();

    VtActivityIndicator_IOS* m_pPlatform;
};
