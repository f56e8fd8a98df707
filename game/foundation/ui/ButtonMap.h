#pragma once
// Buttons by id that their holder owns: made in place, looked up, polled in id order and
// released together.

#include "engine/platform/system/VtPoint.h"

#include <map>
#include <optional>

class ButtonObject;

class ButtonMap {
  public:
    ButtonMap() = default;
    ~ButtonMap();
    ButtonMap(const ButtonMap&) = delete;
    ButtonMap& operator=(const ButtonMap&) = delete;

    // Makes the button of the id, with its click sound on, in place of any it had.
    void Add(int id, double x, double y, double width, double height);
    // Null when there is no such button.
    ButtonObject* Find(int id) const;
    // Records the draw of the id's button (it must exist) and gives the centre of its
    // rectangle, where the owner draws its face.
    VtPoint Draw(int id) const;
    // The first button by id that takes the latest touch; absent when none does.
    std::optional<int> Touched() const;
    // The first button by id that was clicked; absent when none was.
    std::optional<int> Clicked() const;
    void Release();

  private:
    std::map<int, ButtonObject*> m_buttons;
};
