/*
 * Moves frames and alphas towards their targets from one shared list of running animations.
 * Animate records the start values and time; a posted Step then applies the current progress to
 * each entry, keeps the unfinished ones and posts itself again until the list is empty. A new
 * animation of a view replaces the one already listed for it. CrossDissolve is an alpha animation
 * started from zero.
 */
#include "port/ui/views/ViewAnimation.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/Clock.h"
#include "port/ui/views/View.h"

#include <algorithm>

#include <vector>

namespace port {
namespace ui {
namespace {

struct Running {
    // Weak, so an animation does not keep its view alive; Step ends the entry once the view is
    // gone.
    std::weak_ptr<View> view;
    // Used only to compare addresses, never dereferenced.
    const View* key;
    Rect fromFrame;
    double fromAlpha;
    ViewAnimation::Target target;
    double start;
    double duration;
    ViewAnimation::Completion completion;
};

struct AnimationState {
    std::vector<Running> running;
    // Keeps several Animate calls in one turn from posting several steps.
    bool stepPosted = false;
};

AnimationState& SharedAnimations()
{
    static AnimationState state;
    return state;
}

double Mix(double from, double to, double t)
{
    return from + (to - from) * t;
}

// Applies the animation at progress t (0..1).
void Apply(View& view, const Running& animation, double t)
{
    if (animation.target.frame) {
        const Rect& from = animation.fromFrame;
        const Rect& to = *animation.target.frame;
        view.SetFrame(Rect::Make(Mix(from.x, to.x, t), Mix(from.y, to.y, t), Mix(from.width, to.width, t),
                                 Mix(from.height, to.height, t)));
    }
    if (animation.target.alpha)
        view.SetAlpha(Mix(animation.fromAlpha, *animation.target.alpha, t));
}

void Finish(const ViewAnimation::Completion& completion, bool finished)
{
    // Posted rather than called, so a completion that starts another animation cannot alter the
    // list while Step or Animate is working on it.
    if (completion)
        MainThreadQueue::Post([completion, finished] { completion(finished); });
}

void PostStep();

void Step()
{
    AnimationState& state = SharedAnimations();
    // Cleared first, or the PostStep at the end would return without posting.
    state.stepPosted = false;
    const double now = Clock::Monotonic();
    std::vector<Running> running;
    // Takes the whole list out; entries that are not done are moved back into the emptied one.
    running.swap(state.running);
    for (Running& animation : running) {
        std::shared_ptr<View> view = animation.view.lock();
        if (!view) {
            Finish(animation.completion, false);
            continue;
        }
        // 0.1 s into a duration of 0.4 s gives 0.25. A late step is capped at 1, so the values do
        // not overshoot.
        const double t = animation.duration > 0 ? std::min(1.0, (now - animation.start) / animation.duration) : 1.0;
        Apply(*view, animation, t);
        if (t >= 1.0)
            Finish(animation.completion, true);
        else
            state.running.push_back(std::move(animation));
    }
    if (!state.running.empty())
        PostStep();
}

void PostStep()
{
    AnimationState& state = SharedAnimations();
    if (state.stepPosted)
        return;
    state.stepPosted = true;
    MainThreadQueue::Post(Step);
}

} // namespace

void ViewAnimation::Animate(const std::shared_ptr<View>& view, const Target& target, double duration,
                            Completion completion)
{
    if (!view)
        return;
    AnimationState& state = SharedAnimations();
    auto same = std::find_if(state.running.begin(), state.running.end(),
                             [&view](const Running& animation) { return animation.key == view.get(); });
    if (same != state.running.end()) {
        Finish(same->completion, false);
        state.running.erase(same);
    }
    // Start values come from the view as it is now, so a takeover continues from where the
    // replaced animation left it.
    Running animation{view,   view.get(),         view->Frame(), view->Alpha(),
                      target, Clock::Monotonic(), duration,      std::move(completion)};
    // Without a duration the end values are set inside the call, and only the completion waits for
    // the queue.
    if (duration <= 0) {
        Apply(*view, animation, 1.0);
        Finish(animation.completion, true);
        return;
    }
    state.running.push_back(std::move(animation));
    PostStep();
}

void ViewAnimation::CrossDissolve(const std::shared_ptr<View>& view, double duration,
                                  const std::function<void()>& changes, Completion completion)
{
    if (changes)
        changes();
    if (!view)
        return;
    Target fadeIn;
    // Read after the changes ran, so an alpha they set becomes the goal of the fade.
    fadeIn.alpha = view->Alpha();
    view->SetAlpha(0);
    Animate(view, fadeIn, duration, std::move(completion));
}

bool ViewAnimation::IsAnimating(const View& view)
{
    const std::vector<Running>& running = SharedAnimations().running;
    return std::any_of(running.begin(), running.end(),
                       [&view](const Running& animation) { return animation.key == &view; });
}

void ViewAnimation::Reset()
{
    SharedAnimations().running.clear();
    SharedAnimations().stepPosted = false;
}

} // namespace ui
} // namespace port
