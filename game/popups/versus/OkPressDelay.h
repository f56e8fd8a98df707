#pragma once
// The OK press of the versus popups: the press plays the click sound on the next update
// and ends the popup 0.12 s of game time later, so the pressed button shows meanwhile.

class OkPressDelay {
  public:
    void Press() { m_pressed = true; }
    bool IsPressed() const { return m_pressed; }
    // True on the update where the delay after the press has passed.
    bool Update(double now);

  private:
    bool m_pressed = false;
    double m_okTime = 0.0;
};
