/*
 * Injects each step as a single finger's touch and asks the button before the next one, so answer
 * i belongs to step i; a step's finger must be 0 or 1.
 */
#include "tests/support/app/standins/ButtonTouchScript.h"

#include "game/foundation/ui/ButtonObject.h"
#include "tests/support/app/TestAppHost.h"

namespace testsupport {

std::vector<bool> ButtonTouchScript::Run(ButtonObject& button, const std::vector<TouchStep>& steps, Test test)
{
    std::vector<bool> answers;
    for (const TouchStep& step : steps) {
        m_host.InjectTouch(step.phase, {m_fingers[step.finger].Next(step.phase, step.at)});
        answers.push_back(test == Test::Touch ? button.Touch() : button.TouchDrag());
    }
    return answers;
}

} // namespace testsupport
