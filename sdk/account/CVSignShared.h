#pragma once
// What CVSign and its parts share: the class name its debug lines carry and the name of the
// Facebook sign-in.

constexpr const char* kCVSignClassName = "CVSign";
constexpr const char* kFacebookAuth = "facebook";
