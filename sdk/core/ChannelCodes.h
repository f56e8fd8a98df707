#pragma once
// The codes the SDK's services give the channels a player signs in with.

constexpr const char* kOwnPlatformChannelCode = "0";
constexpr const char* kFacebookChannelCode = "1";
