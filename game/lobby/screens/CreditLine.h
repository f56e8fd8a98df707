#pragma once
// One accepted line of "credit.xml": a heading (0) or a name line (1), its text cut to 62
// characters.

#include <string>

struct CreditLine {
    static constexpr int kHeading = 0;
    static constexpr int kName = 1;
    static constexpr size_t kLongestText = 62;

    int type = kHeading;
    std::string text;
};
