#pragma once
// The local world's billing service over a world store of its own, in a temporary folder,
// for the tests that answer billing scripts without a whole world. Restart makes the store
// and the service anew over the same file, as a world killed and started again finds it;
// strictness and game data are settings of the world and stay. Not thread-safe.

#include "tests/support/app/TemporaryFolder.h"

#include <json/value.h>

#include <memory>

namespace localworld {
class BillingService;
class WorldStore;
} // namespace localworld

namespace testsupport {

class BillingWorld {
  public:
    BillingWorld();
    ~BillingWorld();
    BillingWorld(const BillingWorld&) = delete;
    BillingWorld& operator=(const BillingWorld&) = delete;

    localworld::BillingService& Service() { return *m_service; }
    void SetStrict(bool strict);
    void SetGameData(const Json::Value& gameData);
    void Restart();

  private:
    void Open();

    TemporaryFolder m_folder{"glimmerfolk-billing"};
    bool m_strict = false;
    Json::Value m_gameData;
    std::unique_ptr<localworld::WorldStore> m_store;
    std::unique_ptr<localworld::BillingService> m_service;
};

} // namespace testsupport
