/*
 * Holds the fixed price list of skippable steps, both for listing in a reply and for looking up a
 * single step.
 */
#include "tools/local_world/scripts/social/DefenceStepPrices.h"

#include "tests/support/net/XmlReply.h"

#include <string>

namespace localworld {

namespace {

// The game's skip list has room for five.
constexpr DefenceStepPrices::Step kSteps[] = {
    {5, 500, 0}, {10, 1000, 0}, {15, 0, 10}, {20, 0, 20}, {30, 0, 30},
};

} // namespace

void DefenceStepPrices::AddTo(testsupport::XmlReply* reply)
{
    for (const Step& step : kSteps) {
        reply->Row("stepbuydata", {{"step", std::to_string(step.step)},
                                   {"priceblue", std::to_string(step.blue)},
                                   {"priceleaf", std::to_string(step.leaf)}});
    }
}

// Only an exact match counts: 10 is found, 7 gives null. The pointer leads into the constant
// table, so it stays valid and needs no freeing.
const DefenceStepPrices::Step* DefenceStepPrices::Find(int64_t step)
{
    for (const Step& offered : kSteps) {
        if (offered.step == step)
            return &offered;
    }
    return nullptr;
}

} // namespace localworld
