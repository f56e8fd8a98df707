#pragma once
// The one table from social type to network class. The game registers it with
// SocialManager at start-up.

#include <memory>

class Social;

class SocialNetworks {
  public:
    // The network of that type, not yet initialized; null for type 3 (none) and unknown types.
    static std::unique_ptr<Social> Build(int type);
    // Makes SocialManager build its networks through this table.
    static void Register();
};
