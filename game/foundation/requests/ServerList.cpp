/*
 * Keeps two address lists and passes packet writing and reading on to the static socket client,
 * whose state every call here shares. A packet is built by BeginPacket, then the Write calls, then
 * SendPacket. Received packets wait in m_packets until PollPacket takes them. A failed connection
 * opens one message box, whose id is kept in m_errorMessage (-1 for none); its buttons are
 * answered only inside PollPacket, so that has to be called regularly.
 */
#include "game/foundation/requests/ServerList.h"

#include "engine/platform/net/VtSocketClient.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRand.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/text/TextScript.h"

#include <algorithm>

#include <cstring>

namespace {

bool SameAddress(const ServerEntry& entry, const char* address)
{
    // Compares the 255 characters an entry can hold, so an address longer than that still matches
    // its own shortened copy.
    return std::strncmp(entry.address, address, sizeof entry.address - 1) == 0;
}

} // namespace

ServerList* ServerList::GetInstance()
{
    static ServerList* instance = new ServerList();
    return instance;
}

ServerList::ServerList()
{
    VtSocketClient::Initialize();
}

void ServerList::AddServer(int protocol, const char* address, int port)
{
    if (!address) {
        VtDebug_Log("ServerList : server without an address ignored");
        return;
    }
    std::deque<ServerEntry>& list = protocol == 0 ? m_mainServers : m_otherServers;
    // With protocol 0, one address with ports 1 and 2 gives a single entry, the first; with
    // another protocol it gives two. Protocols 1 and 2 share a list and are not told apart here.
    bool known = std::any_of(list.begin(), list.end(), [&](const ServerEntry& entry) {
        return SameAddress(entry, address) && (protocol == 0 || entry.port == port);
    });
    if (known)
        return;
    ServerEntry entry;
    entry.protocol = protocol;
    // The entry starts zeroed and its last byte is never written, so the text stays terminated.
    std::strncpy(entry.address, address, sizeof entry.address - 1);
    entry.port = port;
    // Adding at the end of a deque leaves the existing entries in place, so pointers given out by
    // GetRandomServer survive it; emptying the list ends them.
    list.push_back(entry);
}

const char* ServerList::GetRandomServer() const
{
    if (m_mainServers.empty())
        return nullptr;
    // The cast to unsigned comes before the remainder, which keeps the index in range: with 3
    // servers a draw of 7 picks index 1. The empty check above prevents a division by zero.
    size_t index = static_cast<size_t>(VtRand_Next()) % m_mainServers.size();
    return m_mainServers[index].address;
}

void ServerList::Disconnect(bool emptyQueue)
{
    VtSocketClient::Disconnect();
    // A new connection error also passes through here, so an earlier choice to give up does not
    // outlast it.
    m_gaveUp = false;
    m_busy = false;
    if (emptyQueue) {
        VtSocketClient::ResetQueue();
        m_packets.Clear();
    }
}

void ServerList::Clear()
{
    CloseErrorMessage();
    Disconnect(true);
    m_mainServers.clear();
    m_otherServers.clear();
}

void ServerList::BeginPacket(int command)
{
    VtSocketClient::BeginPacket(static_cast<uint32_t>(command));
}

void ServerList::WriteByte(int value)
{
    VtSocketClient::AppendByte(static_cast<uint8_t>(value));
}

void ServerList::WriteInt(int value)
{
    VtSocketClient::AppendUInt32(static_cast<uint32_t>(value));
}

void ServerList::WriteBytes(const void* bytes, int length)
{
    VtSocketClient::AppendBytes(bytes, length);
}

bool ServerList::SendPacket()
{
    // A send that is tried but does not report kSent returns false without opening the message
    // box.
    if (VtSocketClient::IsNetworkReachable() && VtSocketClient::IsConnected())
        return VtSocketClient::SendPacket(false) == VtSocketClient::kSent;
    ShowConnectionError();
    return false;
}

void ServerList::ShowConnectionError()
{
    // The old box is closed first, as m_errorMessage holds one id only. The queue is kept, so
    // packets already received can still be polled.
    CloseErrorMessage();
    Disconnect(false);
    PopupManager* popups = PopupManager::GetInstance();
    m_errorMessage = popups->OpenPopup(kPopupMessageBox, kErrorPopupParam,
                                       TextScript::GetInstance()->GetText("server_conn_err_sceneresult"));
    popups->AddButton(m_errorMessage, kRetryButton);
    if (m_offerGiveUp)
        popups->AddButton(m_errorMessage, kGiveUpButton);
}

void ServerList::CloseErrorMessage()
{
    if (m_errorMessage == -1)
        return;
    PopupManager::GetInstance()->ClosePopup(m_errorMessage);
    m_errorMessage = -1;
}

bool ServerList::PollPacket(ServerPacket* packet)
{
    PopupManager* popups = PopupManager::GetInstance();
    if (m_errorMessage != -1) {
        // Retry only closes the box and sends nothing again; the caller has to repeat its request.
        if (popups->IsButtonClicked(m_errorMessage, kRetryButton)) {
            CloseErrorMessage();
        } else if (popups->IsButtonClicked(m_errorMessage, kGiveUpButton)) {
            CloseErrorMessage();
            m_gaveUp = true;
        }
    }
    bool firstKept = false;
    if (!m_packets.Poll(packet, &firstKept))
        return false;
    // For other commands the caller calls ProcessPacket itself before using the Read methods.
    if (firstKept)
        ProcessPacket(*packet);
    return true;
}

void ServerList::ProcessPacket(const ServerPacket& packet)
{
    VtSocketClient::SetReadPacket(packet.data.get());
}

int ServerList::ReadChar()
{
    return VtSocketClient::ReadChar();
}
int ServerList::ReadByte()
{
    return VtSocketClient::ReadByte();
}
int ServerList::ReadShort()
{
    // The cast restores the sign: bytes FF FF give -1 here and 65535 in ReadUShort.
    return static_cast<int16_t>(VtSocketClient::ReadUInt16());
}
int ServerList::ReadUShort()
{
    return VtSocketClient::ReadUInt16();
}
int ServerList::ReadInt()
{
    return static_cast<int32_t>(VtSocketClient::ReadUInt32());
}

std::string ServerList::ReadString(int length)
{
    const uint8_t* bytes = VtSocketClient::ReadBytes(length);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)) : std::string();
}

const char* ServerList::ReadStringStatic(int length)
{
    std::string text = ReadString(length);
    std::memset(m_staticText, 0, sizeof m_staticText);
    // Copying through c_str ends the text at its first zero byte, even when more bytes were read.
    std::strncpy(m_staticText, text.c_str(), sizeof m_staticText - 1);
    return m_staticText;
}
