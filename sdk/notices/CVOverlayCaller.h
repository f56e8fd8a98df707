#pragma once
// Who asked for an overlay and where its result codes go: to the handler of a completion
// call, else to the parent view controller when it is the overlay's delegate. Main thread.

#include <functional>
#include <memory>

namespace port {
namespace ui {
class ViewController;
}
} // namespace port

struct CVOverlayCaller {
    std::shared_ptr<port::ui::ViewController> parent;
    bool isCompletion = false;
    std::function<void(int code)> handler;

    // Gives the code to the handler, or to the parent through `callback` when the parent
    // is a `Delegate`; nobody hears it otherwise.
    template <class Delegate> void Report(int code, void (Delegate::*callback)(int code)) const
    {
        if (isCompletion) {
            if (handler)
                handler(code);
        } else if (auto* receiver = dynamic_cast<Delegate*>(parent.get())) {
            (receiver->*callback)(code);
        }
    }
};
