#include "engine/ios/VtCorvaneBillingIOS.h"


VtCorvaneBillingIOS::VtCorvaneBillingIOS(CorvaneBillingDelegate* delegate) : m_delegate(delegate) {}

void VtCorvaneBillingIOS::Initialize(int userSeq, const std::string& userId, const std::string& gameCode,
                                     const std::string& userType, const std::string& userKey,
                                     const std::string& registerUrl, const std::string& verifyUrl,
                                     const std::string& consumeUrl, const std::string& payloadKey)
{
    m_setup.userSeq = userSeq;
    m_setup.userId = userId;
    m_setup.registerUrl = registerUrl;
    m_setup.verifyUrl = verifyUrl;
    m_setup.consumeUrl = consumeUrl;
    m_setup.payloadKey = payloadKey;
    m_gameCode = gameCode;
    m_userType = userType;
    m_userKey = userKey;
    port::StoreClient::InitializeBilling(m_setup);
}

void VtCorvaneBillingIOS::PurchaseRequest(const std::string& productId, const std::string& receiver)
{
    CorvaneBillingDelegate* delegate = m_delegate;
    port::StoreClient::RequestPurchase(productId, receiver, [delegate](bool paid) {
        if (paid)
            delegate->onPurchaseSuccess();
        else
            delegate->onPurchaseFail();
    });
}
