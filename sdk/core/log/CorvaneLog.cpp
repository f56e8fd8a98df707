/*
 * Each event method pairs a log id with a detail id, gathers its own fields in a JSON object and
 * hands them to Send, the one way out to CVLog. Send builds the record first, so the address, game
 * code and user key are those held at the moment of the event; a setter called afterwards changes
 * only later records. Nothing about a sent record is kept here.
 */
#include "sdk/core/log/CorvaneLog.h"

#include "port/core/DeviceInfo.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/device/ReportDeviceOs.h"
#include "sdk/core/log/CVGameLogRecord.h"
#include "sdk/core/log/CVLog.h"

namespace {

// An event is known by the pair of log id and detail id, not by either alone: (1, 100) is a
// persisted sign-in, while (100, 1) is a user query. Both are plain int32_t arguments of Send, so
// swapping them still compiles.
constexpr int32_t kAccountLog = 1;
constexpr int32_t kGameLog = 3;
constexpr int32_t kUserLog = 100;
constexpr int32_t kBuddyLog = 101;

} // namespace

std::shared_ptr<CorvaneLog> CorvaneLog::initWithDictionary_gameCode(const Json::Value& commonCs, const Text& gameCode)
{
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<CorvaneLog> log(new CorvaneLog());
    log->m_gameLogUrl = CVJson::MemberText(commonCs, "game_log_url");
    log->m_gameCode = gameCode;
    return log;
}

Json::Value CorvaneLog::makeGameLog_detailId_logDes(int32_t logId, int32_t detailId, const Json::Value& logDes) const
{
    // An absent game code becomes "", whereas the user key is passed on as an optional and may be
    // absent if the setter made it so.
    return CVGameLogRecord::make(logId, detailId, logDes, m_gameCode.value_or(""), m_userKey);
}

Json::Value CorvaneLog::DeviceFields()
{
    Json::Value fields(Json::objectValue);
    fields["DeviceOS"] = kReportDeviceOs;
    fields["DeviceOSVersion"] = port::DeviceInfo::SystemVersion();
    fields["DeviceModel"] = port::DeviceInfo::Model();
    return fields;
}

// Works on its own copy of the fields, so the caller's object stays as it was. The value must be
// an object or null, because string indexing turns a null into an object but fails on other JSON
// types; an earlier "ChannelCode" is overwritten.
Json::Value CorvaneLog::ChannelFields(Json::Value fields, const std::string& channelCode)
{
    fields["ChannelCode"] = channelCode;
    return fields;
}

void CorvaneLog::Send(int32_t logId, int32_t detailId, const Json::Value& logDes) const
{
    // The two absent arguments are the crypto key and the initialization vector.
    CVLog::sendGameLog_logUrl_cryptoKey_cryptoInitVector(makeGameLog_detailId_logDes(logId, detailId, logDes),
                                                         m_gameLogUrl, std::nullopt, std::nullopt);
}

void CorvaneLog::signIn(const std::string& channelCode)
{
    Send(kAccountLog, 2, ChannelFields(DeviceFields(), channelCode));
}

void CorvaneLog::signOut()
{
    // An event without fields of its own passes a null value, not an empty object, so the record
    // builder has to accept both.
    Send(kAccountLog, 3, Json::Value());
}

void CorvaneLog::unregister()
{
    Send(kAccountLog, 4, Json::Value());
}

void CorvaneLog::signUp()
{
    Send(kAccountLog, 5, DeviceFields());
}

void CorvaneLog::getUserLinkedState_isMobileNumber_isEmailId_isFacebookId(int32_t buddyCount, bool isMobileNumber,
                                                                          bool isEmailId, bool isFacebookId)
{
    Json::Value fields(Json::objectValue);
    fields["Buddy_CNT"] = buddyCount;
    fields["IsMobileNumber"] = isMobileNumber;
    fields["IsEmailId"] = isEmailId;
    fields["IsFacebookId"] = isFacebookId;
    Send(kAccountLog, 6, fields);
}

void CorvaneLog::setUser(int32_t type)
{
    Json::Value fields(Json::objectValue);
    fields["Type"] = type;
    Send(kAccountLog, 7, fields);
}

void CorvaneLog::persistedSignIn(const std::string& channelCode)
{
    Send(kAccountLog, 100, ChannelFields(DeviceFields(), channelCode));
}

void CorvaneLog::gameStart(const std::string& channelCode)
{
    Send(kGameLog, 1, ChannelFields(DeviceFields(), channelCode));
}

void CorvaneLog::getUser(const std::string& channelCode)
{
    Send(kUserLog, 1, ChannelFields(Json::Value(Json::objectValue), channelCode));
}

void CorvaneLog::access()
{
    Send(kUserLog, 2, Json::Value());
}

void CorvaneLog::setNickname()
{
    Send(kUserLog, 3, Json::Value());
}

void CorvaneLog::getUserList(int32_t type)
{
    Json::Value fields(Json::objectValue);
    fields["Type"] = type;
    Send(kUserLog, 4, fields);
}

void CorvaneLog::getBuddyList_unplayedBuddyCount_channelCode(int32_t playedCount, int32_t unplayedCount,
                                                             const std::string& channelCode)
{
    Json::Value fields(Json::objectValue);
    fields["PlayBuddy_CNT"] = playedCount;
    fields["UnplayBuddy_CNT"] = unplayedCount;
    Send(kBuddyLog, 1, ChannelFields(fields, channelCode));
}

void CorvaneLog::sendMessage_executeUri_channelCode(const Text& receivers, const Text& executeUri,
                                                    const std::string& channelCode)
{
    Json::Value fields(Json::objectValue);
    // Only absence leaves the field out; receivers that are present but empty are still written as
    // "".
    if (receivers)
        fields["ReceiverId"] = *receivers;
    fields["ExecuteUri"] = executeUri.value_or("");
    Send(kBuddyLog, 2, ChannelFields(fields, channelCode));
}

void CorvaneLog::postStory(const std::string& channelCode)
{
    Send(kBuddyLog, 3, ChannelFields(Json::Value(Json::objectValue), channelCode));
}

void CorvaneLog::addBuddy(int32_t type)
{
    Json::Value fields(Json::objectValue);
    fields["Type"] = type;
    Send(kBuddyLog, 5, fields);
}

void CorvaneLog::getInviteList(int32_t count)
{
    Json::Value fields(Json::objectValue);
    fields["Invite_CNT"] = count;
    Send(kBuddyLog, 6, fields);
}
