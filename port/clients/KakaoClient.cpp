#include "port/clients/KakaoClient.h"

#include "port/app/MainThreadQueue.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/ClientScript.h"
#include "port/clients/LazyScript.h"
#include "port/core/JsonText.h"

#include <json/json.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace port {

namespace {

struct Authorization {
    bool authenticated = false;
    bool guest = false;
    std::optional<std::string> accessToken;
    std::optional<std::string> refreshToken;
    std::optional<std::string> clientId;
    std::optional<std::string> previousGuestUser;
};

// The package's own thread: answers run there one after another, in the order asked.
class Worker {
  public:
    void Post(std::function<void()> task)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_started) {
            m_started = true;
            std::thread([this] { Run(); }).detach();
        }
        m_tasks.push_back(std::move(task));
        m_changed.notify_one();
    }

  private:
    void Run()
    {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [this] { return !m_tasks.empty(); });
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_tasks;
    bool m_started = false;
};

struct KakaoState {
    std::mutex mutex;
    LazyScript script{"kakao_script", "KakaoClient"};
    Authorization authorization;
    std::optional<std::string> deviceToken;
    std::map<int, std::function<void()>> observers;
    int lastObserverId = 0;
    Worker worker;
};

KakaoState& SharedKakao()
{
    static KakaoState* state = new KakaoState();
    return *state;
}

Authorization AuthorizationFrom(const Json::Value& scripted)
{
    Authorization authorization;
    const Json::Value& authenticated = ClientScript::Member(scripted, "authenticated");
    authorization.authenticated = authenticated.isBool() && authenticated.asBool();
    const Json::Value& guest = ClientScript::Member(scripted, "guest");
    authorization.guest = guest.isBool() && guest.asBool();
    authorization.accessToken = ClientScript::OptionalText(ClientScript::Member(scripted, "accessToken"));
    authorization.refreshToken = ClientScript::OptionalText(ClientScript::Member(scripted, "refreshToken"));
    authorization.clientId = ClientScript::OptionalText(ClientScript::Member(scripted, "clientId"));
    authorization.previousGuestUser = ClientScript::OptionalText(ClientScript::Member(scripted, "previousGuestUser"));
    return authorization;
}

// The script, loaded on first use; the caller holds the state's lock.
const Json::Value& LockedScript(KakaoState& state)
{
    if (!state.script.IsLoaded())
        state.authorization = AuthorizationFrom(ClientScript::Member(state.script.Get(), "authorization"));
    return state.script.Get();
}

Json::Value Answer(const char* request)
{
    KakaoState& state = SharedKakao();
    std::lock_guard<std::mutex> lock(state.mutex);
    return ClientScript::Member(LockedScript(state), request);
}

Authorization CurrentAuthorization()
{
    KakaoState& state = SharedKakao();
    std::lock_guard<std::mutex> lock(state.mutex);
    LockedScript(state);
    return state.authorization;
}

// Tells the observers on the main thread that the authorisation changed.
void NotifyAuthenticationChanged()
{
    MainThreadQueue::Post([] {
        std::vector<std::function<void()>> observers;
        {
            KakaoState& state = SharedKakao();
            std::lock_guard<std::mutex> lock(state.mutex);
            for (const auto& entry : state.observers)
                observers.push_back(entry.second);
        }
        for (const std::function<void()>& observer : observers)
            observer();
    });
}

void SetAuthorization(const Authorization& authorization)
{
    {
        KakaoState& state = SharedKakao();
        std::lock_guard<std::mutex> lock(state.mutex);
        LockedScript(state);
        state.authorization = authorization;
    }
    NotifyAuthenticationChanged();
}

KakaoClient::Error ErrorOf(const Json::Value& answer)
{
    const Json::Value& error = ClientScript::Member(answer, "error");
    if (!error.isObject())
        return std::nullopt;
    return KakaoError{ClientScript::Code(error["code"], ClientScript::kNoAnswerCode),
                      ClientScript::TextOf(error["description"])};
}

// Runs the answer on the worker thread, then records that it was given.
void AnswerLater(const std::string& call, std::function<void()> answer)
{
    SharedKakao().worker.Post([call, answer] {
        answer();
        KakaoClient::Recorder().Record("answer", call);
    });
}

void AnswerResult(const char* call, const char* request, KakaoClient::ResultHandler handler)
{
    const Json::Value answer = Answer(request);
    AnswerLater(call, [call, answer, handler] {
        if (!handler)
            return;
        if (answer.isObject() && answer.isMember("result") && !ErrorOf(answer)) {
            handler(answer["result"], std::nullopt);
            return;
        }
        handler(Json::Value(), ErrorOf(answer).value_or(
                                   KakaoError{ClientScript::kNoAnswerCode, std::string("No answer for ") + call}));
    });
}

// Succeeds unless the script gives an error; `onSuccess` runs first on success.
void AnswerSuccess(const std::string& call, const char* request, KakaoClient::SuccessHandler handler,
                   std::function<void()> onSuccess = nullptr)
{
    const KakaoClient::Error error = ErrorOf(Answer(request));
    AnswerLater(call, [error, handler, onSuccess] {
        if (!error && onSuccess)
            onSuccess();
        if (handler)
            handler(!error, error);
    });
}

// A registration or guest log-in: the script's authorisation replaces the shared one
// unless it names an error.
void AnswerAuthorization(const char* call, const char* request, KakaoClient::CompletionHandler handler)
{
    KakaoClient::Recorder().Record(call);
    const Json::Value answer = Answer(request);
    AnswerLater(call, [answer, handler] {
        const KakaoClient::Error error = ErrorOf(answer);
        const Json::Value& ending = ClientScript::Member(answer, "authorization");
        if (!error && ending.isObject())
            SetAuthorization(AuthorizationFrom(ending));
        if (handler)
            handler(error);
    });
}

} // namespace

CallRecorder& KakaoClient::Recorder()
{
    static CallRecorder recorder("KakaoClient");
    return recorder;
}

bool KakaoClient::IsAuthenticated()
{
    return CurrentAuthorization().authenticated;
}

std::optional<std::string> KakaoClient::AccessToken()
{
    return CurrentAuthorization().accessToken;
}

std::optional<std::string> KakaoClient::RefreshToken()
{
    return CurrentAuthorization().refreshToken;
}

std::optional<std::string> KakaoClient::ClientId()
{
    return CurrentAuthorization().clientId;
}

void KakaoClient::Login(CompletionHandler handler)
{
    AnswerAuthorization("login", "login", std::move(handler));
}

void KakaoClient::CancelLogin()
{
    Recorder().Record("cancelLogin");
}

void KakaoClient::ClearRegistration()
{
    Recorder().Record("clearRegistration");
    const Authorization current = CurrentAuthorization();
    Authorization cleared;
    cleared.clientId = current.clientId;
    cleared.previousGuestUser = current.previousGuestUser;
    SetAuthorization(cleared);
}

bool KakaoClient::IsGuestLoggedOn()
{
    return CurrentAuthorization().guest;
}

std::optional<std::string> KakaoClient::PreviousGuestUser()
{
    return CurrentAuthorization().previousGuestUser;
}

void KakaoClient::GuestLogin(CompletionHandler handler)
{
    AnswerAuthorization("guestLogin", "guestLogin", std::move(handler));
}

void KakaoClient::LoadUser(ResultHandler handler)
{
    Recorder().Record("loadUser");
    AnswerResult("loadUser", "user", std::move(handler));
}

void KakaoClient::LoadFriends(ResultHandler handler)
{
    Recorder().Record("loadFriends");
    AnswerResult("loadFriends", "friends", std::move(handler));
}

void KakaoClient::Logout(SuccessHandler handler)
{
    Recorder().Record("logout");
    AnswerSuccess("logout", "logout", std::move(handler), [] { SetAuthorization(Authorization()); });
}

void KakaoClient::Unregister(SuccessHandler handler)
{
    Recorder().Record("unregister");
    AnswerSuccess("unregister", "unregister", std::move(handler), [] { SetAuthorization(Authorization()); });
}

void KakaoClient::SendLinkMessage(const std::optional<KakaoLinkMessage>& request, SuccessHandler handler)
{
    if (!request) {
        Recorder().Record("sendLinkMessage", "none");
        AnswerLater("sendLinkMessage", [handler] {
            if (handler)
                handler(false, KakaoError{ClientScript::kNoAnswerCode, "No link message to send"});
        });
        return;
    }
    Json::Value arguments(Json::objectValue);
    arguments["receiverId"] = request->receiverId;
    arguments["message"] = ClientScript::TextOrNull(request->message);
    arguments["templateId"] = ClientScript::TextOrNull(request->templateId);
    arguments["metaInfo"] = request->metaInfo;
    arguments["executeUrl"] = ClientScript::TextOrNull(request->executeUrl);
    Recorder().Record("sendLinkMessage", JsonText::Compact(arguments));
    AnswerSuccess("sendLinkMessage", "linkMessage", std::move(handler));
}

KakaoLinkMessage KakaoClient::TextMessage(const std::string& receiverId, const std::optional<std::string>& message,
                                          const std::optional<std::string>& executeUrl)
{
    KakaoLinkMessage request;
    request.receiverId = receiverId;
    request.message = message;
    request.executeUrl = executeUrl;
    return request;
}

KakaoLinkMessage KakaoClient::TemplateMessage(const std::string& receiverId,
                                              const std::optional<std::string>& templateId, const Json::Value& metaInfo)
{
    KakaoLinkMessage request;
    request.receiverId = receiverId;
    request.templateId = templateId;
    request.metaInfo = metaInfo;
    return request;
}

KakaoLinkMessage KakaoClient::TemplateMessage(const std::string& receiverId,
                                              const std::optional<std::string>& templateId, const Json::Value& metaInfo,
                                              const std::optional<std::string>& executeUrl)
{
    KakaoLinkMessage request = TemplateMessage(receiverId, templateId, metaInfo);
    request.executeUrl = executeUrl;
    return request;
}

void KakaoClient::ShowStory(const Json::Value& image, const std::optional<std::string>& text,
                            const Json::Value& metaInfos, SuccessHandler handler)
{
    Json::Value arguments(Json::objectValue);
    arguments["image"] = image;
    arguments["text"] = ClientScript::TextOrNull(text);
    arguments["metaInfo"] = metaInfos;
    Recorder().Record("showStory", JsonText::Compact(arguments));
    AnswerSuccess("showStory", "story", std::move(handler));
}

void KakaoClient::CloseStory()
{
    Recorder().Record("closeStory");
}

void KakaoClient::OpenSession(const KakaoSessionSetup& setup)
{
    Recorder().Record("openSession", setup.clientId.value_or(""));
    KakaoState& state = SharedKakao();
    std::lock_guard<std::mutex> lock(state.mutex);
    LockedScript(state);
    state.authorization.clientId = setup.clientId;
    if (setup.accessToken)
        state.authorization.accessToken = setup.accessToken;
    if (setup.refreshToken)
        state.authorization.refreshToken = setup.refreshToken;
}

bool KakaoClient::HandleOpenUrl(const std::string& url)
{
    Recorder().Record("handleOpenURL", url);
    const std::optional<std::string> clientId = ClientId();
    return clientId && !clientId->empty() && ClientScript::HasScheme(url, "kakao" + *clientId);
}

void KakaoClient::SetDeviceToken(const std::string& description)
{
    Recorder().Record("setDeviceToken", description);
    KakaoState& state = SharedKakao();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.deviceToken = description;
}

std::optional<std::string> KakaoClient::DeviceToken()
{
    KakaoState& state = SharedKakao();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.deviceToken;
}

void KakaoClient::RegisterDeviceToken(CompletionHandler handler)
{
    Recorder().Record("registerDeviceToken", DeviceToken().value_or(""));
    AnswerLater("registerDeviceToken", [handler] {
        if (handler)
            handler(std::nullopt);
    });
}

int KakaoClient::AddAuthenticationObserver(std::function<void()> observer)
{
    KakaoState& state = SharedKakao();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.observers[++state.lastObserverId] = std::move(observer);
    return state.lastObserverId;
}

void KakaoClient::RemoveAuthenticationObserver(int observerId)
{
    KakaoState& state = SharedKakao();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.observers.erase(observerId);
}

void KakaoClient::SetScript(const Json::Value& script)
{
    KakaoState& state = SharedKakao();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.script.Set(script);
    state.authorization = AuthorizationFrom(ClientScript::Member(state.script.Get(), "authorization"));
}

void KakaoClient::Restart()
{
    KakaoState& state = SharedKakao();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.script.Forget();
    state.authorization = Authorization();
    state.deviceToken.reset();
    state.observers.clear();
}

} // namespace port
