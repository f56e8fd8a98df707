#pragma once
// A choice that is reported a moment after the touch that made it: the chosen button shows
// pressed for the first part of the delay, and the owner's result keeps its "no choice yet"
// value until the delay has passed. Game clock seconds.

class DelayedChoice {
  public:
    static constexpr double kReportDelay = 0.3;
    static constexpr double kPressedTime = 0.15;

    explicit DelayedChoice(int none) : m_value(none), m_none(none) {}

    // A later choice replaces the value and restarts the delay.
    void Choose(int value, double now);
    // The chosen value once its delay has passed, else the "no choice yet" value.
    int Reported(double now) const;
    // The value as chosen, reported or not.
    int Value() const { return m_value; }
    bool IsChosen() const { return m_chosen; }
    // True while `value` is the choice and the delay has more than the pressed time left.
    bool IsPressed(int value, double now) const;

  private:
    int m_value;
    int m_none;
    bool m_chosen = false;
    double m_deadline = 0.0;
};
