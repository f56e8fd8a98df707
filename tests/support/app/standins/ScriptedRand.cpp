/*
 * Installs a random source that takes values from a deque shared with the object, so Add also
 * reaches the source already installed.
 */
#include "tests/support/app/standins/ScriptedRand.h"

#include "engine/platform/system/VtRand.h"

namespace testsupport {

ScriptedRand::ScriptedRand(std::initializer_list<int> values) : m_values(std::make_shared<std::deque<int>>(values))
{
    VtRand_SetSource([values = m_values] {
        // With the values 3 and 5, the rolls give 3, 5, 0, 0.
        if (values->empty())
            return 0;
        const int next = values->front();
        values->pop_front();
        return next;
    });
}

ScriptedRand::~ScriptedRand()
{
    VtRand_SetSource({});
}

void ScriptedRand::Add(std::initializer_list<int> values)
{
    m_values->insert(m_values->end(), values);
}

} // namespace testsupport
