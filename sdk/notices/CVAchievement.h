#pragma once
// The achievement module: opens the publisher's achievement page over the game
// (CVAchievementView) once the remote configuration has given the page's addresses and
// the security service the key and vector, and reports completed achievement tasks to the
// task-statement service, once per achievement code on this device (a flag in the user
// defaults, set after the first success and never cleared). An opening that cannot get
// its addresses or keys reports 1 to the handler (isCompletion) or to a parent that takes
// achievement codes; the page reports the rest. Reports complete with a CVResult.
// Class operations only; main thread.

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CVResult;

namespace port {
namespace ui {
class ViewController;
}
} // namespace port

class CVAchievement {
  public:
    using Text = std::optional<std::string>;
    using Handler = std::function<void(int code)>;
    using ViewControllerPtr = std::shared_ptr<port::ui::ViewController>;
    using Completion = std::function<void(const CVResult& result)>;

    static constexpr int kNotOpened = 1;

    static std::string getVersion();

    // The opening with codes to the parent.
    static void createAchievementView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                        const ViewControllerPtr& parent);
    // The opening with codes to the handler.
    static void createAchievementView_parameters_achievementHandler(const Text& configurationName,
                                                                    const Json::Value& parameters, Handler handler);
    // Adds "gameCode" (the configuration's), "channelingCode", "cryptoKey", "cryptoVector",
    // "marketType" and "timeZone" to a copy of the parameters and shows the page.
    static void createAchievementView_parameters_parent_isCompletion_achievementHandler(const Text& configurationName,
                                                                                        const Json::Value& parameters,
                                                                                        const ViewControllerPtr& parent,
                                                                                        bool isCompletion,
                                                                                        Handler handler);
    // Puts the page over the parent's view (else the top-most controller's) and shows it on
    // the next main-loop turn.
    static void showModalView_parameters_parent_achievementHandler(const Json::Value& urls,
                                                                   const Json::Value& parameters,
                                                                   const ViewControllerPtr& parent, Handler handler);

    // Sends {"achievementCode", "gameCode", "channelingUserId", "channelingCode", Kakao's
    // "accessToken", "clientId", "sdkver", "marketCode", "achievedCount" (a number)} as
    // JSON to "task_statement_url" unless the code was reported from here before.
    static void reportAchievement_paramters_completionHandler(const Text& configurationName,
                                                              const Json::Value& parameters, Completion completion);
    // The report's parameter check, first failure first; 0 "Success" when they pass.
    static std::shared_ptr<CVResult> checkParams_fileName(const Json::Value& parameters, const Text& configurationName);
    // The user-defaults key of an achievement code's flag: "<code>_already_task_statement".
    static std::string reportedFlagKey(const std::string& achievementCode);

    static bool checkingConfig_objectKey(const Json::Value& dictionary, const std::string& key);
    // "gamecode" / "auth" of the bundle's "<name>.plist"; absent when it cannot be read as
    // a dictionary.
    static Text getGameCode(const Text& configurationName);
    static Text getAuth(const Text& configurationName);
    // The device's offset from GMT now: "GMT+09:00", "GMT-03:30", "GMT+00:00" for none.
    static std::string getTimeZone();
    // The same read from a time zone's description ("... offset <seconds east>"); "" when
    // it has no "offset".
    static std::string getTimeZoneFromDescription(const std::string& description);
    static port::ui::ViewController* topMostController();
    // The form encoding of the pages' cookies.
    static std::string URLEncodedString_ch(const std::string& text);
};
