/*
 * Forwards both support calls to the shared CVCustomerServiceManager and keeps no state of its
 * own. File name and parameters go on by reference and unchecked; the completion is moved on, so
 * nothing here may use it afterwards.
 */
#include "sdk/support/CVCustomerSupport.h"

std::string CVCustomerSupport::getVersion()
{
    return "1.1.0_r4";
}

void CVCustomerSupport::showConsult_params_completion(const std::string& fileName, const Json::Value& params,
                                                      Completion completion)
{
    CVCustomerServiceManager::sharedInstance().showConsult_params_completion(fileName, params, std::move(completion));
}

void CVCustomerSupport::showReview_params_completion(const std::string& fileName, const Json::Value& params,
                                                     Completion completion)
{
    CVCustomerServiceManager::sharedInstance().showReview_params_completion(fileName, params, std::move(completion));
}
