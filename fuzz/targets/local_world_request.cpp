// Raw request bytes as the local world receives them on its loopback listener: sent on a new
// connection whose sending side is then closed, and the answer read to its end.
#include "fuzz/FuzzEnvironment.h"
#include "tools/local_world/server/LocalWorldServer.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// An answer not read whole by then (the world stuck) shows up as a hang of the target.
constexpr int kReadTimeoutSeconds = 60;

localworld::LocalWorldServer& World()
{
    static localworld::LocalWorldServer* world = [] {
        FuzzEnvironment& environment = FuzzEnvironment::Get();
        localworld::LocalWorldDef def;
        def.port = 0;
        def.tlsPort = 0;
        def.dataFolder = environment.Documents() + "/local_world";
        def.log = [](const std::string&) {};
        auto* made = new localworld::LocalWorldServer(def);
        if (!made->Start()) {
            std::fprintf(stderr, "local_world_request: %s\n", made->Error().c_str());
            std::abort();
        }
        return made;
    }();
    return *world;
}

void Exchange(int port, const uint8_t* data, size_t size)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval timeout{kReadTimeoutSeconds, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        for (size_t sent = 0; sent < size;) {
            const ssize_t written = ::send(socket, data + sent, size - sent, MSG_NOSIGNAL);
            if (written <= 0)
                break;
            sent += static_cast<size_t>(written);
        }
        ::shutdown(socket, SHUT_WR);
        char answer[4096];
        while (::recv(socket, answer, sizeof answer, 0) > 0) {
        }
    }
    ::close(socket);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exchange(World().Port(), data, size);
    return 0;
}
