/*
 * Keeps one billing service running over one store file, and Open builds the pair both at
 * construction and on every restart. Strictness and game data are held here as well as in the
 * service, because a new service starts without them.
 */
#include "tests/support/net/BillingWorld.h"

#include "tools/local_world/publisher/BillingService.h"
#include "tools/local_world/store/WorldStore.h"

#include <stdexcept>
#include <string>

namespace testsupport {

BillingWorld::BillingWorld()
{
    Open();
}

BillingWorld::~BillingWorld() = default;

void BillingWorld::Open()
{
    // The service refers to the store, so it goes first. The assignment below then destroys the
    // old store before the new one opens the same file.
    m_service.reset();
    m_store = std::make_unique<localworld::WorldStore>();
    std::string error;
    if (!m_store->Open(m_folder.Path() + "/world.sqlite", &error))
        throw std::runtime_error("BillingWorld: " + error);
    m_service = std::make_unique<localworld::BillingService>(*m_store, m_strict);
    if (!m_gameData.isNull())
        m_service->SetGameData(m_gameData);
}

void BillingWorld::Restart()
{
    Open();
}

void BillingWorld::SetStrict(bool strict)
{
    m_strict = strict;
    m_service->SetStrict(strict);
}

void BillingWorld::SetGameData(const Json::Value& gameData)
{
    m_gameData = gameData;
    m_service->SetGameData(gameData);
}

} // namespace testsupport
