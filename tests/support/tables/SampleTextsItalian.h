#pragma once
// The sample bundle's words in Italian (SampleTextWords), keys in the English table's order.

#include "tests/support/tables/SampleTextWords.h"

namespace testsupport {

class SampleTextsItalian {
  public:
    static SampleTextWords Words();
};

} // namespace testsupport
