#pragma once
// The sample bundle's words in French (SampleTextWords), keys in the English table's order.

#include "tests/support/tables/SampleTextWords.h"

namespace testsupport {

class SampleTextsFrench {
  public:
    static SampleTextWords Words();
};

} // namespace testsupport
