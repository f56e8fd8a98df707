#pragma once
// Where a text drawn into a copy of a picture changed it, and the colour it left there:
// the bounds of the changed pixels and the mean colour of the strongly changed ones.

#include "tests/support/render/TextInk.h"

namespace port {
namespace ui {
class Image;
}
} // namespace port

namespace testsupport {

struct ImageInk {
    InkBounds bounds;
    // 0..1; zero when nothing changed.
    double red = 0, green = 0, blue = 0;
};

// `after` has the size of `before`.
ImageInk InkDrawnInto(const port::ui::Image& before, const port::ui::Image& after);

} // namespace testsupport
