/*
 * Wraps a push record into the JSON text of a registration request. It holds its own copy of the
 * record, so later changes to the caller's record do not show in the body.
 */
#include "sdk/push/CVUpdatePushInfo_Req.h"

#include "sdk/core/Custom.h"

CVUpdatePushInfo_Req CVUpdatePushInfo_Req::init()
{
    return CVUpdatePushInfo_Req();
}

CVUpdatePushInfo_Req CVUpdatePushInfo_Req::initWithData(const CVPushInfo& pushInfo)
{
    CVUpdatePushInfo_Req request;
    request.m_pushInfo = pushInfo;
    return request;
}

std::string CVUpdatePushInfo_Req::getMsgId()
{
    return kMsgId;
}

std::optional<std::string> CVUpdatePushInfo_Req::getJsonString() const
{
    Json::Value body(Json::objectValue);
    body["pushInformation"] = m_pushInfo.getData();
    return Custom::getJsonString(body);
}
