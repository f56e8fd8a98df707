/*
 * Fetches an overlay page's key and vector and passes the outcome to one of two callbacks.
 */
#include "sdk/notices/CVPageKeys.h"

#include "sdk/core/DIV2Controller.h"

void CVPageKeys::Ask(const std::string& configurationName, std::function<void()> fail,
                     std::function<void(const std::string& key, const std::string& vector)> next)
{
    using Text = DIV2Controller::Text;
    // Both callbacks move into the completion, so they outlive this call if the answer comes
    // later.
    DIV2Controller::getSecurity_completion(configurationName, [fail = std::move(fail), next = std::move(next)](
                                                                  bool secured, const Text& key, const Text& vector) {
        if (secured && key && vector)
            next(*key, *vector);
        else
            fail();
    });
}
