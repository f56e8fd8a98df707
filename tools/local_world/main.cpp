// local_world: serves on loopback what the game's main road asks of the outside world.
//   local_world [--port N] [--tls-port N] [--home DIR] [--bundle DIR]
// The port defaults to 47017, the publisher's configuration service's TLS port to 47018
// (0 picks a free one); the home folder to the game's. With --bundle, each language's archive
// carries the sample bundle's sheets in that language's words. The world keeps its data in
// HOME/local_world/ (its certificate in "tls/"), prints "local_world listening on
// http://127.0.0.1:P" once it serves, then the lines "local_world configuration service on
// URL", "local_world certificate PATH", "local_world help site on URL" and "local_world
// game service script PATH" (GameServiceScript, written at start), and stops cleanly on
// SIGINT or SIGTERM. The
// setting "local_world_request_deadline" gives the seconds a client may take to send a
// whole request (10; 1 to 3600); the setting "local_world_strict_billing" makes the billing
// scripts refuse transaction ids they never registered; a setting out of its range is
// refused with one line on standard error (WorldSettings). The setting "local_world_publisher_account"
// names the e-mail id of a publisher account the world makes at start, whose password it
// takes from the environment variable LOCAL_WORLD_PUBLISHER_PASSWORD and keeps only hashed.

#include "port/core/Paths.h"
#include "port/core/Settings.h"
#include "tools/local_world/publisher/GameServiceScript.h"
#include "tools/local_world/publisher/PasswordHash.h"
#include "tools/local_world/server/LocalWorldServer.h"
#include "tools/local_world/server/WorldSettings.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kDefaultPort = 47017;
constexpr const char* kPasswordVariable = "LOCAL_WORLD_PUBLISHER_PASSWORD";

int Usage()
{
    std::fprintf(stderr, "usage: local_world [--port N] [--tls-port N] [--home DIR] [--bundle DIR]\n");
    return 2;
}

bool ParsePort(const char* text, int* port)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535)
        return false;
    *port = static_cast<int>(value);
    return true;
}

// Blocks the stop signals in every thread, so the main thread can wait for them.
sigset_t StopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

// The publisher account of the settings, if any, unless the world's database keeps it from an
// earlier start, with its password; false, with the reason, when it cannot be made. The
// password leaves the environment, once hashed when it is needed.
bool AddPublisherAccount(localworld::PublisherWorld& publisher, std::string* error)
{
    const std::string emailId = port::Settings::GetString("local_world_publisher_account", "");
    const char* variable = std::getenv(kPasswordVariable);
    const std::string password = variable ? variable : "";
    unsetenv(kPasswordVariable);
    if (emailId.empty() || publisher.Accounts().Knows(emailId))
        return true;
    if (password.empty()) {
        *error = std::string("the publisher account needs its password in ") + kPasswordVariable;
        return false;
    }
    if (publisher.Accounts().Add(emailId, localworld::PasswordHash::Make(password)).empty()) {
        *error = "the publisher account " + emailId + " cannot be made";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    localworld::LocalWorldDef def;
    def.port = kDefaultPort;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return Usage();
        if (option == "--port" && ParsePort(argv[i + 1], &def.port))
            ++i;
        else if (option == "--tls-port" && ParsePort(argv[i + 1], &def.tlsPort))
            ++i;
        else if (option == "--home")
            port::Paths::SetHome(argv[++i]);
        else if (option == "--bundle")
            def.bundle = argv[++i];
        else
            return Usage();
    }
    def.dataFolder = port::Paths::Home() + "/local_world";
    localworld::WorldSettings::Apply(&def, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });

    const sigset_t signals = StopSignals();
    localworld::LocalWorldServer world(def);
    if (!world.Start()) {
        std::fprintf(stderr, "local_world : %s\n", world.Error().c_str());
        return 1;
    }
    std::string error;
    if (!AddPublisherAccount(world.Publisher(), &error) ||
        !localworld::GameServiceScript::Write(def.dataFolder, &error)) {
        std::fprintf(stderr, "local_world : %s\n", error.c_str());
        return 1;
    }
    std::printf("local_world listening on %s\n", world.BaseUrl().c_str());
    std::printf("local_world configuration service on %s\n", world.Publisher().ConfigurationUrl().c_str());
    std::printf("local_world certificate %s\n", world.Publisher().CertificatePath().c_str());
    std::printf("local_world help site on %s\n", world.Publisher().HelpSiteUrl().c_str());
    std::printf("local_world game service script %s/%s\n", def.dataFolder.c_str(),
                localworld::GameServiceScript::kFileName);
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    world.Stop();
    return 0;
}
