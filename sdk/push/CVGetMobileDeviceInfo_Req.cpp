/*
 * Builds the push-setting query as a value. The connector fills it with the service code and
 * device key and reads both back as request parameters.
 */
#include "sdk/push/CVGetMobileDeviceInfo_Req.h"

CVGetMobileDeviceInfo_Req CVGetMobileDeviceInfo_Req::init()
{
    return CVGetMobileDeviceInfo_Req();
}

CVGetMobileDeviceInfo_Req CVGetMobileDeviceInfo_Req::initWithData_deviceKey(const std::string& serviceCode,
                                                                            const std::string& deviceKey)
{
    CVGetMobileDeviceInfo_Req query;
    query.m_serviceCode = serviceCode;
    query.m_deviceKey = deviceKey;
    return query;
}

std::string CVGetMobileDeviceInfo_Req::getMsgId()
{
    return kMsgId;
}
