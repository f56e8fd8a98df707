#pragma once
// What CVCommunity and its parts share: the class name its debug lines carry, the service
// address key and the plain-text body type.

constexpr const char* kCVCommunityClassName = "CVCommunity";
constexpr const char* kCommunityService = "community_url";
constexpr const char* kTextPlain = "text/plain";
