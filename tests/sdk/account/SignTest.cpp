/*
 * Sets up the surroundings the account tests share: a fixed clock, known settings, an empty cookie
 * store, and a fake account service that uses the same cipher as the engine. The helpers build
 * that engine, read back what it stored in the keychain, and wait for web work to finish.
 */
#include "tests/sdk/account/SignTest.h"

#include "port/core/Clock.h"
#include "port/core/Settings.h"
#include "port/keychain/KeychainItems.h"
#include "port/net/CookieStore.h"
#include "port/ui/views/Window.h"
#include "sdk/core/Custom.h"
#include "sdk/core/device/GetUniqueDeviceKey.h"
#include "sdk/core/net/CVResult.h"
#include "tests/support/app/standins/WebScript.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkBundleFixture.h"

namespace signtest {

namespace vectors = testsupport::publisher_vectors;

SignTest::SignTest()
{
    // Every reading gives kNow, so results that depend on time stay the same from run to run.
    port::Clock::SetRealTimeSource([] { return kNow; });
    port::Settings::Set("sdk_web_domain", testsupport::FakeAccountService::kCookieDomain);
    port::Settings::Set("locale", "en_US");
    port::CookieStore::DeleteAll();
    // Engine hands the same key and vector to the SDK side; if the two differed, neither could
    // read the other's data.
    m_publisher.Accounts().SetCipher(vectors::kKeyHex, vectors::kIvHex);
    EXPECT_TRUE(testsupport::SdkBundleFixture::WriteSignResources(m_roots.Bundle()));
}

SignTest::~SignTest()
{
    port::ui::Window::Reset();
    port::CookieStore::DeleteAll();
    // An empty source takes the fixed clock away again for whatever runs next.
    port::Clock::SetRealTimeSource({});
}

std::shared_ptr<CVSign> SignTest::Engine(const std::string& gameCode, const std::string& authType)
{
    std::shared_ptr<CVSign> sign = CVSign::initWithDictionary_gameCode_authType(
        testsupport::FakeAccountService::Configuration(), gameCode, authType);
    // Creation can fail, and the null is then passed on for the caller to check.
    if (sign)
        sign->setCryptoOption_initVector(vectors::kKeyHex, vectors::kIvHex);
    return sign;
}

// Gives an empty object when the keychain has no item, so a missing "account" member means nothing
// was stored. The account is returned as it stands, while the value is parsed from JSON.
Json::Value SignTest::StoredItem()
{
    port::KeychainQuery query;
    query.generic = CVSign::kKeychainIdentifier;
    query.accessGroup = kKeychainGroup;
    port::KeychainItem item;
    Json::Value stored(Json::objectValue);
    if (port::KeychainItems::Find(query, &item) != port::KeychainItems::kSuccess)
        return stored;
    stored["account"] = item.account;
    stored["data"] = Custom::parsingByJson(item.value);
    return stored;
}

std::string SignTest::DeviceKey()
{
    return GetUniqueDeviceKey::getUniqueDeviceKey();
}

bool SignTest::Pump(const std::function<bool()>& done)
{
    return testsupport::WebScript::Pump(done);
}

} // namespace signtest
