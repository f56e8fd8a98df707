#pragma once
// What the picture worker needs of one user, copied on the frame thread: the worker never
// touches a user record, so a record deleted while it runs is simply not found again.

#include <string>

struct ProfileImageTarget {
    std::string userId;
    std::string url;
    std::string fileName;
};
