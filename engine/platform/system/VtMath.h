#pragma once
// Degree trigonometry and clamping. Pi is the engine's 3.14159, not the full constant.

class VtMath {
  public:
    static VtMath* GetInstance();

    // max(value, minimum), then min(that, maximum): maximum wins when the bounds cross.
    double Clamp(double value, double minimum, double maximum) const;
    double Sin(double degrees) const;
    double Cos(double degrees) const;
};
