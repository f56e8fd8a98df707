#pragma once
// Animations of a view's frame and alpha over a duration, interpolated linearly by the
// monotonic clock, one step per main-loop turn (a posted task while any runs). The
// completion runs on the main loop: with true once the end values are set, with false
// when a new animation of the same view took over or the view went away.

#include "port/ui/views/ViewTypes.h"

#include <functional>
#include <memory>
#include <optional>

namespace port {
namespace ui {

class View;

class ViewAnimation {
  public:
    struct Target {
        std::optional<Rect> frame;
        std::optional<double> alpha;
    };
    using Completion = std::function<void(bool finished)>;

    static void Animate(const std::shared_ptr<View>& view, const Target& target, double duration,
                        Completion completion);
    // Runs `changes` at once, then fades the view in from transparent to its alpha.
    static void CrossDissolve(const std::shared_ptr<View>& view, double duration, const std::function<void()>& changes,
                              Completion completion);
    // Whether an animation of the view runs.
    static bool IsAnimating(const View& view);
    // Drops every animation without completions (tests).
    static void Reset();
};

} // namespace ui
} // namespace port
