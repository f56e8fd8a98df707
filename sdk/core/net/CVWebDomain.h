#pragma once
// The publisher's web domain (setting "sdk_web_domain", default "corvane.example"): the
// domain of the cookies that carry the player's session and identity to its pages.

#include <string>

std::string CVWebDomain();
