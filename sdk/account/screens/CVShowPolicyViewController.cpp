/*
 * Binds the shared document screen to the policy page through the class name, title key and
 * address key given to its constructor; both factories go through make.
 */
#include "sdk/account/screens/CVShowPolicyViewController.h"

CVShowPolicyViewController::CVShowPolicyViewController()
    : CVDocumentViewController("CVShowPolicyViewController", "CVStringShowPolicy", "policy_url")
{
}

std::shared_ptr<CVShowPolicyViewController> CVShowPolicyViewController::initWithDictionary(const Json::Value& urls)
{
    return make<CVShowPolicyViewController>(&urls);
}

std::shared_ptr<CVShowPolicyViewController> CVShowPolicyViewController::init()
{
    return make<CVShowPolicyViewController>(nullptr);
}
