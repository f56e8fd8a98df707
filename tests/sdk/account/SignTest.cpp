#include "tests/sdk/account/SignTest.h"

#include "port/core/Clock.h"
#include "port/core/Settings.h"
#include "port/keychain/KeychainItems.h"
#include "port/net/CookieStore.h"
#include "port/ui/views/Window.h"
#include "sdk/core/CVResult.h"
#include "sdk/core/Custom.h"
#include "sdk/core/GetUniqueDeviceKey.h"
#include "tests/support/app/standins/WebScript.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkBundleFixture.h"

namespace signtest {

namespace vectors = testsupport::publisher_vectors;

SignTest::SignTest()
{
    port::Clock::SetRealTimeSource([] { return kNow; });
    port::Settings::Set("sdk_web_domain", testsupport::FakeAccountService::kCookieDomain);
    port::Settings::Set("locale", "en_US");
    port::CookieStore::DeleteAll();
    m_publisher.Accounts().SetCipher(vectors::kKeyHex, vectors::kIvHex);
    EXPECT_TRUE(testsupport::SdkBundleFixture::WriteSignResources(m_roots.Bundle()));
}

SignTest::~SignTest()
{
    port::ui::Window::Reset();
    port::CookieStore::DeleteAll();
    port::Clock::SetRealTimeSource({});
}

std::shared_ptr<CVSign> SignTest::Engine(const std::string& gameCode, const std::string& authType)
{
    std::shared_ptr<CVSign> sign = CVSign::initWithDictionary_gameCode_authType(
        testsupport::FakeAccountService::Configuration(), gameCode, authType);
    if (sign)
        sign->setCryptoOption_initVector(vectors::kKeyHex, vectors::kIvHex);
    return sign;
}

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

bool SignTest::Pump(const std::function<bool()>& done, double boundSeconds)
{
    return testsupport::WebScript::Pump(done, boundSeconds);
}

struct SignInRecorder::State {
    int calls = 0;
    std::shared_ptr<CVResult> result;
    std::optional<std::string> cn;
    Json::Value serverData;
    Json::Value channelData;
};

SignInRecorder::SignInRecorder() : m_state(std::make_shared<State>()) {}

CVSign::SignInBlock SignInRecorder::Block() const
{
    std::shared_ptr<State> state = m_state;
    return [state](const std::shared_ptr<CVResult>& result, const std::optional<std::string>& cn,
                   const Json::Value& serverData, const Json::Value& channelData) {
        ++state->calls;
        state->result = result;
        state->cn = cn;
        state->serverData = serverData;
        state->channelData = channelData;
    };
}

int SignInRecorder::Calls() const
{
    return m_state->calls;
}

std::string SignInRecorder::Text() const
{
    if (!m_state->result)
        return "(no completion)";
    return std::to_string(m_state->result->response()) + " " + m_state->result->message().value_or("(null)");
}

std::optional<std::string> SignInRecorder::Cn() const
{
    return m_state->cn;
}

const Json::Value& SignInRecorder::ServerData() const
{
    return m_state->serverData;
}

const Json::Value& SignInRecorder::ChannelData() const
{
    return m_state->channelData;
}

bool SignInRecorder::WaitFor(int calls, double boundSeconds) const
{
    std::shared_ptr<State> state = m_state;
    return testsupport::WebScript::Pump([state, calls] { return state->calls >= calls; }, boundSeconds);
}

} // namespace signtest
