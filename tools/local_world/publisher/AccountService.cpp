#include "tools/local_world/publisher/AccountService.h"

#include "tests/support/net/publisher/PublisherCipher.h"
#include "tools/local_world/publisher/AccountReplies.h"
#include "tools/local_world/publisher/PopupService.h"

#include <algorithm>

#include <optional>
#include <sstream>

namespace localworld {
namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kXml = "text/xml; charset=utf-8";
constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr int kFound = 302;
constexpr const char* kWrongPassword = "The e-mail or the password is not right.";

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

AccountAnswer Found(std::string body, const char* contentType)
{
    AccountAnswer answer;
    answer.found = true;
    answer.body = std::move(body);
    answer.contentType = contentType;
    return answer;
}

// A form's or query's values, percent-decoded, "+" read as a space.
std::map<std::string, std::string> FormValues(std::string text)
{
    std::replace(text.begin(), text.end(), '+', ' ');
    return PopupService::QueryValues(text);
}

std::string ValueOf(const std::map<std::string, std::string>& values, const char* name)
{
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

std::string CookieOf(const std::string& header, const std::string& name)
{
    std::istringstream pieces(header);
    std::string piece;
    while (std::getline(pieces, piece, ';')) {
        const size_t start = piece.find_first_not_of(' ');
        const size_t equals = piece.find('=');
        if (start != std::string::npos && equals != std::string::npos && piece.substr(start, equals - start) == name)
            return piece.substr(equals + 1);
    }
    return std::string();
}

std::string EscapeHtml(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::vector<std::string> SessionCookies(const AccountSession& session)
{
    const std::pair<const char*, const std::string*> values[] = {
        {"UserNumber", &session.userNumber},           {"DisplayCn", &session.displayCn},
        {"PublicToken", &session.publicToken},         {"SecureToken", &session.secureToken},
        {"PersistentToken", &session.persistentToken}, {"userToken", &session.userToken},
    };
    std::vector<std::string> cookies;
    for (const auto& value : values)
        cookies.push_back(std::string(value.first) + "=" + *value.second + "; Path=/; HttpOnly");
    return cookies;
}

AccountAnswer SignInAnswer(const std::optional<AccountSession>& session)
{
    return Found(session ? AccountReplies::SignIn(*session)
                         : AccountReplies::SignInRefused(AccountService::kSignInRefused),
                 kXml);
}

} // namespace

AccountService::AccountService(PublisherAccounts& accounts, std::string keyHex, std::string ivHex)
    : m_accounts(accounts), m_keyHex(std::move(keyHex)), m_ivHex(std::move(ivHex))
{
}

void AccountService::SetServiceRoot(const std::string& serviceRoot)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serviceRoot = serviceRoot;
}

std::string AccountService::ServiceRoot() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_serviceRoot;
}

AccountAnswer AccountService::Answer(const AccountRequest& request) const
{
    const std::string& path = request.path;
    if (request.method == "POST") {
        if (path == kLoginSubmitPath)
            return LoginSubmit(request);
        return SignIn(request);
    }
    if (request.method != "GET")
        return AccountAnswer();
    if (StartsWith(path, kDeviceUserPath))
        return DeviceUser(path.substr(std::string(kDeviceUserPath).size()));
    if (StartsWith(path, kUsersPath))
        return User(path.substr(std::string(kUsersPath).size()));
    if (path == kDeviceCountPath)
        return DeviceCount(request);
    if (path == kRefreshPath)
        return Refresh(request);
    if (path == kLoginPath) {
        const std::map<std::string, std::string> query = FormValues(request.query);
        return LoginPage(ValueOf(query, "encryptedDeviceKey"), ValueOf(query, "userId"), std::string());
    }
    if (path == kLoginCompletePath)
        return Found("<html><body><h1>Signed in</h1></body></html>\n", kHtml);
    return AccountAnswer();
}

AccountAnswer AccountService::DeviceUser(const std::string& hex) const
{
    const std::optional<PublisherAccount> account = m_accounts.OfDevice(Decipher(hex));
    return Found(account ? AccountReplies::DeviceUser(*account, m_keyHex, m_ivHex) : AccountReplies::kNotFound, kJson);
}

AccountAnswer AccountService::User(const std::string& hex) const
{
    const std::optional<PublisherAccount> account = m_accounts.OfUserNumber(Decipher(hex));
    return Found(account ? AccountReplies::ModifiedUser(*account, m_keyHex, m_ivHex) : AccountReplies::kNotFound,
                 kJson);
}

AccountAnswer AccountService::DeviceCount(const AccountRequest& request) const
{
    const std::optional<int> count = m_accounts.DeviceCount(CookieOf(request.cookieHeader, "PublicToken"));
    return Found(count ? "{\"deviceCount\":" + std::to_string(*count) + "}"
                       : "{\"code\":" + std::to_string(kSignInRefused) + "}",
                 kJson);
}

AccountAnswer AccountService::SignIn(const AccountRequest& request) const
{
    const std::map<std::string, std::string> form = FormValues(request.body);
    const std::string byDevice = std::string(kSignInPath) + "ByDevice";
    if (request.path == byDevice || request.path == std::string(kChannelSignInPath) + "WithDevice")
        return SignInAnswer(SignInByDevice(form));
    if (request.path == kSignInPath)
        return SignInAnswer(m_accounts.SignInByPersistentToken(ValueOf(form, "persistentSignToken")));
    if (request.path == kChannelSignInPath)
        return SignInAnswer(std::nullopt);
    return AccountAnswer();
}

std::optional<AccountSession> AccountService::SignInByDevice(const std::map<std::string, std::string>& form) const
{
    const std::string deviceKey = Decipher(ValueOf(form, "encryptedDeviceKey"));
    return deviceKey.empty() ? std::nullopt : m_accounts.SignInByDevice(deviceKey);
}

AccountAnswer AccountService::Refresh(const AccountRequest& request) const
{
    const std::map<std::string, std::string> query = FormValues(request.query);
    const std::optional<std::string> token =
        m_accounts.Refresh(ValueOf(query, "publicToken"), ValueOf(query, "secureToken"));
    return Found(AccountReplies::Refreshed(token.value_or("")), kXml);
}

AccountAnswer AccountService::LoginPage(const std::string& deviceKeyHex, const std::string& emailId,
                                        const std::string& notice) const
{
    std::string page = "<html>\n<head><title>Sign in</title></head>\n<body>\n<h1>Sign in</h1>\n";
    if (!notice.empty())
        page += "<p>" + EscapeHtml(notice) + "</p>\n";
    page += "<form method=\"post\" action=\"" + ServiceRoot() + kLoginSubmitPath + "\">\n" +
            "<input type=\"hidden\" name=\"encryptedDeviceKey\" value=\"" + EscapeHtml(deviceKeyHex) + "\">\n" +
            "<p>E-mail <input type=\"email\" name=\"email\" value=\"" + EscapeHtml(emailId) + "\"></p>\n" +
            "<p>Password <input type=\"password\" name=\"password\"></p>\n" +
            "<p><input type=\"submit\" value=\"Sign in\"></p>\n</form>\n</body>\n</html>\n";
    return Found(page, kHtml);
}

AccountAnswer AccountService::LoginSubmit(const AccountRequest& request) const
{
    const std::map<std::string, std::string> form = FormValues(request.body);
    const std::string deviceKeyHex = ValueOf(form, "encryptedDeviceKey");
    const std::string emailId = ValueOf(form, "email");
    const PasswordSignIn signIn =
        m_accounts.SignInWithPassword(emailId, ValueOf(form, "password"), Decipher(deviceKeyHex));
    if (signIn.wait.count() > 0)
        return LoginPage(deviceKeyHex, emailId,
                         "Too many failed sign-ins; try again in " + std::to_string(signIn.wait.count()) + " s.");
    const std::optional<AccountSession>& session = signIn.session;
    if (!session)
        return LoginPage(deviceKeyHex, emailId, kWrongPassword);
    AccountAnswer answer = Found(std::string(), kHtml);
    answer.status = kFound;
    answer.location = ServiceRoot() + kLoginCompletePath;
    answer.setCookies = SessionCookies(*session);
    return answer;
}

std::string AccountService::Decipher(const std::string& hex) const
{
    return testsupport::PublisherCipher::DecipherHex(hex, m_keyHex, m_ivHex).value_or("");
}

} // namespace localworld
