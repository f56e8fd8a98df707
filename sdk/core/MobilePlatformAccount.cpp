// The public interface's start-up, sign-in, account and token operations and the getters.
#include "sdk/core/MobilePlatformAccount.h"

#include "port/core/PlatformLog.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/net/CVResult.h"

#include <utility>

// Puts logging and an access check between the caller and the shared CVManager. Most operations
// write an entry line, then go through Checked, which runs the manager call on a successful check
// and the refusal closure otherwise, so the caller's completion is copied into both closures.
// Start-up, clearKeychainData and the getters that return a value directly skip that check.
// Nothing is stored here: session data is read from the manager at the time of the call, and the
// country code from DIV2Controller.
void MobilePlatformAccount::initialize_pushRegistrationId_completion(const std::string& configurationName,
                                                                     const Text& pushRegistrationId,
                                                                     Completion completion)
{
    // The registration id is logged by length only: an id of 64 characters appears as "(64
    // characters)", an absent one as "(null)".
    Write(__FILE__, __LINE__,
          "initialize:" + configurationName + " pushRegistrationId:" + Redacted(pushRegistrationId));
    Start(configurationName, pushRegistrationId, std::move(completion));
}

void MobilePlatformAccount::initialize_completion(const std::string& configurationName, Completion completion)
{
    Write(__FILE__, __LINE__, "initialize:" + configurationName);
    // nullopt tells the manager that no registration id was given, which stays distinct from an id
    // that is an empty text.
    Start(configurationName, std::nullopt, std::move(completion));
}

// Both initialize entries meet here after writing their own entry line. There is no access check
// in front, so the caller's answer comes straight from the manager's initialize.
void MobilePlatformAccount::Start(const std::string& configurationName, const Text& pushRegistrationId,
                                  Completion completion)
{
    // The versions are read before the manager is initialized, so getVersions has to work without
    // start-up having run.
    const std::string versions = "Corvane SDK Version : " + Describe(Manager().getVersions());
    // This line goes to the platform log directly instead of through Write, so it carries no file
    // and line prefix.
    port::PlatformLog::Write(versions.c_str());
    Manager().initialize_pushRegistrationId_completion(configurationName, pushRegistrationId,
                                                       Answer(__FILE__, __LINE__, "initialize", std::move(completion)));
}

Json::Value MobilePlatformAccount::getVersions()
{
    return Manager().getVersions();
}

MobilePlatformAccount::Text MobilePlatformAccount::getCountryCode()
{
    const Text code = DIV2Controller::getCountryCode();
    Write(__FILE__, __LINE__, "getCountryCode return:" + Describe(code));
    return code;
}

bool MobilePlatformAccount::isSigned()
{
    const bool signedIn = Manager().isSigned();
    Write(__FILE__, __LINE__, "isSigned return:" + YesNo(signedIn));
    return signedIn;
}

MobilePlatformAccount::Text MobilePlatformAccount::getUserKey()
{
    const Text key = Manager().getUserKey();
    Write(__FILE__, __LINE__, "getUserKey return:" + Describe(key));
    return key;
}

// Logs the token by length, while getUserKey and getPinId log their values in full. It reads the
// manager's getUserToken, whereas the overload with a completion reads getUserTokenForCorvane, so
// the two should not be treated as interchangeable.
MobilePlatformAccount::Text MobilePlatformAccount::getUserToken()
{
    const Text token = Manager().getUserToken();
    Write(__FILE__, __LINE__, "getUserToken return:" + Redacted(token));
    return token;
}

MobilePlatformAccount::Text MobilePlatformAccount::getPinId()
{
    const Text pinId = Manager().getPinId();
    Write(__FILE__, __LINE__, "getPinId return:" + Describe(pinId));
    return pinId;
}

// The closure can run after the caller has returned, so it owns copies of the name and the
// completion. The file stays a bare pointer, which holds because the callers pass __FILE__, a
// literal that lives as long as the program.
CVManager::SignInCompletion MobilePlatformAccount::SignedIn(const char* file, int line, const std::string& name,
                                                            TextCompletion completion)
{
    // Token values in the server and channel data are written as their length.
    return [file, line, name, completion = std::move(completion)](const ResultPtr& result, const Text& userKey,
                                                                  const Json::Value& serverData,
                                                                  const Json::Value& channelData) {
        Write(file, line,
              name + " completion:" + Describe(result) + " cn:" + Describe(userKey) +
                  " serverData:" + Describe(serverData) + ", channelData:" + Describe(channelData));
        // Calling an empty std::function throws, so a caller that passed no completion gets only
        // the log line.
        if (completion)
            completion(result, userKey);
    };
}

// The name does three jobs: entry line, API name for the check and prefix of the completion lines.
// An operation that takes further arguments, or whose check name differs from its log text, cannot
// use this helper and spells out the steps as signIn_completion does.
void MobilePlatformAccount::SignInBy(const char* name, void (CVManager::*operation)(CVManager::SignInCompletion),
                                     TextCompletion completion)
{
    Write(__FILE__, __LINE__, name);
    const std::string entry = name;
    // The completion is copied rather than moved, since it is not known yet which of the two
    // closures will answer. On a refusal the caller receives the refusing result and an absent
    // user key.
    Checked(
        Check::kApi, name,
        [operation, entry, completion] { (Manager().*operation)(SignedIn(__FILE__, __LINE__, entry, completion)); },
        Refusal(__FILE__, __LINE__, entry + " completion:", completion));
}

void MobilePlatformAccount::signUp(TextCompletion completion)
{
    SignInBy("signUp", &CVManager::signUp, std::move(completion));
}

void MobilePlatformAccount::signIn(TextCompletion completion)
{
    SignInBy("signIn", &CVManager::signIn, std::move(completion));
}

void MobilePlatformAccount::signIn_completion(const Text& channel, TextCompletion completion)
{
    Write(__FILE__, __LINE__, "signIn:" + Describe(channel));
    // The check is asked about "signInChannel" while the log lines say "signIn", so the access
    // decision is separate from that of the plain signIn, which uses its own name.
    Checked(
        Check::kApi, "signInChannel",
        [channel, completion] {
            Manager().channelSignIn_completion(channel, SignedIn(__FILE__, __LINE__, "signIn", completion));
        },
        Refusal(__FILE__, __LINE__, "signIn completion:", completion));
}

void MobilePlatformAccount::persistedSignIn(TextCompletion completion)
{
    SignInBy("persistedSignIn", &CVManager::persistedSignIn, std::move(completion));
}

void MobilePlatformAccount::signOut_completion(const Text& option, Completion completion)
{
    Write(__FILE__, __LINE__, "signOut:" + Describe(option));
    Checked(
        Check::kApi, "signOut",
        [option, completion] {
            Manager().signOut_completion(option, Answer(__FILE__, __LINE__, "signOut", completion));
        },
        Refusal(__FILE__, __LINE__, "signOut completion:", completion));
}

void MobilePlatformAccount::disconnectFromChannel_completionHandler(const Text& channel, Completion completion)
{
    Write(__FILE__, __LINE__, "disconnectFromChannel:" + Describe(channel));
    Checked(
        Check::kApi, "disconnectFromChannel",
        [channel, completion] {
            Manager().disconnectFromChannel_completionHandler(
                channel, Answer(__FILE__, __LINE__, "disconnectFromChannel", completion));
        },
        Refusal(__FILE__, __LINE__, "disconnectFromChannel completion:", completion));
}

void MobilePlatformAccount::withDraw(Completion completion)
{
    // kApi makes Checked pass 0 for the valid-auth argument; the modify operations and setNickname
    // below use kApiValidated, which passes 1.
    Forward(Check::kApi, "withDraw", &CVManager::withDraw, std::move(completion));
}

void MobilePlatformAccount::modifyId(Completion completion)
{
    Forward(Check::kApiValidated, "modifyId", &CVManager::modifyId, std::move(completion));
}

void MobilePlatformAccount::modifyPassword(Completion completion)
{
    Forward(Check::kApiValidated, "modifyPassword", &CVManager::modifyPassword, std::move(completion));
}

void MobilePlatformAccount::modifyPhoneNumber(Completion completion)
{
    Forward(Check::kApiValidated, "modifyPhoneNumber", &CVManager::modifyPhoneNumber, std::move(completion));
}

void MobilePlatformAccount::setNickname(Completion completion)
{
    Forward(Check::kApiValidated, "setNickname", &CVManager::setNickname, std::move(completion));
}

void MobilePlatformAccount::showPolicy()
{
    Write(__FILE__, __LINE__, "showPolicy");
    // There is no completion to tell about a refusal. Dropped gives an empty one, which Checked
    // tests before calling, so a refused check simply ends here without a further line from this
    // class.
    Checked(
        Check::kApi, "showPolicy", [] { Manager().showPolicy(); }, Dropped());
}

void MobilePlatformAccount::showStipulation()
{
    Write(__FILE__, __LINE__, "showStipulation");
    Checked(
        Check::kApi, "showStipulation", [] { Manager().showStipulation(); }, Dropped());
}

// Runs without an access check, so it reaches the manager whatever the sign-in state. With only
// one closure needing the completion, it can be moved instead of copied.
void MobilePlatformAccount::clearKeychainData(Completion completion)
{
    Write(__FILE__, __LINE__, "clearKeychainData");
    Manager().clearKeychainData(Answer(__FILE__, __LINE__, "clearKeychainData", std::move(completion)));
}

void MobilePlatformAccount::getUserToken(TextCompletion completion)
{
    Write(__FILE__, __LINE__, "getUserToken");
    // Built ahead and kept by name because two paths need it: a failed check, and a passed check
    // that then finds no token.
    const Completion refused = Refusal(__FILE__, __LINE__, "getUserToken completion:", completion);
    Checked(
        Check::kApiValidated, "getUserToken",
        [completion, refused] {
            const Text token = Manager().getUserTokenForCorvane();
            // The absent case is tested first, so the optional is not dereferenced when it holds
            // nothing. An empty text counts as no token too: "" leads to kNotAuthenticated, just
            // like nullopt.
            if (!token || token->empty())
                return refused(Built(CVResult::kNotAuthenticated, "User token is nil"));
            const ResultPtr success = Built(CVResult::kSuccess, "Success");
            Write(__FILE__, __LINE__, "getUserToken completion:" + Describe(success) + " userToken:" + Redacted(token));
            if (completion)
                completion(success, token);
        },
        refused);
}

void MobilePlatformAccount::getPinId(TextCompletion completion)
{
    Write(__FILE__, __LINE__, "getPinId");
    Checked(
        Check::kApiValidated, "getPinId",
        [completion] {
            const ResultPtr success = Built(CVResult::kSuccess, "Success");
            // Unlike the token above, the value is not tested: without a pin id the line reads
            // "pinId:(null)" and the caller still gets kSuccess.
            const Text pinId = Manager().getPinId();
            Write(__FILE__, __LINE__, "getPinId completion:" + Describe(success) + " pinId:" + Describe(pinId));
            if (completion)
                completion(success, pinId);
        },
        Refusal(__FILE__, __LINE__, "getPinId completion:", completion));
}
