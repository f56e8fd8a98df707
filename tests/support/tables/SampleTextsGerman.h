#pragma once
// The sample bundle's words in German (SampleTextWords), keys in the English table's order.

#include "tests/support/tables/SampleTextWords.h"

namespace testsupport {

class SampleTextsGerman {
  public:
    static SampleTextWords Words();
};

} // namespace testsupport
