#pragma once
// Line-end normalisation for XML read from files and replies: every CR LF pair and
// every lone CR becomes LF.

#include <string>

std::string LineEnds_ToLineFeeds(const std::string& text);
