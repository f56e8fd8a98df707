#pragma once
// Friends' profile pictures as the social layer leaves them: PNG files named by user id
// in "fbprofile/" of the save folder.

#include <string>

namespace testsupport {

// A width x height picture of one colour; false when it cannot be written.
bool WriteProfilePicture(const std::string& saveFolder, const std::string& userId, int width, int height);

} // namespace testsupport
