#include "tests/support/app/standins/ButtonTouchScript.h"

#include "game/foundation/ui/ButtonObject.h"
#include "port/app/TouchPoint.h"
#include "tests/support/app/TestAppHost.h"

namespace testsupport {

std::vector<bool> ButtonTouchScript::Run(ButtonObject& button, const std::vector<TouchStep>& steps, Test test)
{
    std::vector<bool> answers;
    for (const TouchStep& step : steps) {
        port::TouchPoint point;
        point.x = step.at.x;
        point.y = step.at.y;
        const VtPoint previous = step.phase == 0 ? step.at : m_last[step.finger];
        point.previousX = previous.x;
        point.previousY = previous.y;
        m_last[step.finger] = step.at;
        m_host.InjectTouch(step.phase, {point});
        answers.push_back(test == Test::Touch ? button.Touch() : button.TouchDrag());
    }
    return answers;
}

} // namespace testsupport
