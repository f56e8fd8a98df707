/*
 * Runs a purchase as a chain of steps: fetch the transactions kept on the device, register with
 * the server, buy in the store, verify the receipt, consume on the server, then consume on the
 * device. Each server step sets currentApiCall before its transfer, and HttpDownload_Result uses
 * it to pick the parser for the reply. Kept purchases go first and join the chain at verify, or at
 * register when they have no id. While m_isRemainVerify is set, a failed step moves on to the next
 * purchase instead of ending the request.
 */
#include "engine/ios/VtCorvaneBillingIOS.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/net/VtHttpDownload.h"
#include "engine/platform/net/VtJSONWriter.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtString.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/store/AESExtention.h"
#include "port/app/MainThreadQueue.h"
#include "port/core/JsonNumber.h"
#include "port/core/JsonText.h"

#include <json/json.h>

#include <cstdlib>

namespace {

constexpr const char* kStoreType = "appstore";
constexpr const char* kPhoneNumber = "0";
// A "result" of an entry the server had handled before.
constexpr int kAlreadyDone = 2;

enum TransferStatus { kFinished = 2, kFailed = 3, kCancelled = 4, kTimedOut = 5 };

const Json::Value* Member(const Json::Value& object, const char* name)
{
    // The type is tested first because find may be called on objects only; a reply of another
    // shape then reads as a missing member.
    return object.isObject() ? object.find(name, name + std::char_traits<char>::length(name)) : nullptr;
}

// A missing or non-integral member reads as -1.
int IntOf(const Json::Value& object, const char* name)
{
    const Json::Value* value = Member(object, name);
    // -1 keeps a missing code apart from 0, which the parsers take as success.
    if (!value)
        return -1;
    return static_cast<int>(port::JsonNumber::WholeInteger(*value, name, INT32_MIN, INT32_MAX).value_or(-1));
}

std::string TextOf(const Json::Value& object, const char* name)
{
    const Json::Value* value = Member(object, name);
    return value && value->isString() ? value->asString() : std::string();
}

// The first entry of "results", or null when there is none.
const Json::Value* FirstResult(const Json::Value& object)
{
    const Json::Value* results = Member(object, "results");
    return results && results->isArray() && !results->empty() ? &(*results)[0] : nullptr;
}

std::string TextOf(const VtJSONWriter& writer)
{
    // The writer returns a C allocation that the caller owns, so it is copied and then freed; free
    // accepts null.
    char* text = writer.ToString();
    std::string body = text ? text : "";
    std::free(text);
    return body;
}

std::optional<Json::Value> ParseObject(const std::string& text)
{
    Json::Value root;
    // Valid JSON that is not an object, such as an array, is refused just like broken text.
    if (!port::JsonText::Parse(text, &root) || !root.isObject())
        return std::nullopt;
    return root;
}

// Reads the key rotated by one: with a 3-byte key, indexes 0, 1, 2, 3 give bytes 2, 0, 1, 2.
// Adding key.size() before subtracting 1 keeps index 0 from wrapping around. The key must not be
// empty, or the modulus divides by zero.
unsigned char KeyByte(const std::string& key, size_t index)
{
    return static_cast<unsigned char>(key[(index + key.size() - 1) % key.size()]);
}

} // namespace

// m_self holds a pointer to this object; queued steps keep weak references to it, which expire
// when the object is destroyed.
VtCorvaneBillingIOS::VtCorvaneBillingIOS(CorvaneBillingDelegate* delegate)
    : m_deleagte(delegate), pVtHttpDownload(std::make_unique<VtHttpDownload>()),
      m_self(std::make_shared<VtCorvaneBillingIOS*>(this))
{
}

VtCorvaneBillingIOS::~VtCorvaneBillingIOS() = default;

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
    m_pGameCode = gameCode;
    m_pUserType = userType;
    m_pUserKey = userKey;
    const char* bundleIdentifier = VtDevice_GetBundleIdentifier();
    m_pApplicationID = bundleIdentifier ? bundleIdentifier : "";
    // The store object is made once; a repeated Initialize replaces the setup values but does not
    // start the store again.
    if (!m_pIAP) {
        m_pIAP = IAP::initWithDelegate_debuggable(this, false);
        m_pIAP->initialize();
    }
}

void VtCorvaneBillingIOS::PurchaseRequest(const std::string& productId, const std::string& receiver)
{
    m_pProductID = productId;
    // No receiver means the player buys for himself: register then sends GiftFlag "N" and verify
    // an empty "FrndKakaoID".
    m_pReceiverID = receiver.empty() ? std::nullopt : std::optional<std::string>(receiver);
    Later(&VtCorvaneBillingIOS::getRemainTransaction);
}

void VtCorvaneBillingIOS::Later(void (VtCorvaneBillingIOS::*step)())
{
    // The step runs as its own main-thread task, after the current store or transfer handler has
    // returned. If the object is gone by then, lock yields null and the step is dropped.
    std::weak_ptr<VtCorvaneBillingIOS*> self = m_self;
    port::MainThreadQueue::Post([self, step] {
        if (std::shared_ptr<VtCorvaneBillingIOS*> alive = self.lock())
            ((*alive)->*step)();
    });
}

// Ends the whole request. The kept purchases are only forgotten in memory, not consumed, and the
// next request asks the store for them again.
void VtCorvaneBillingIOS::Fail()
{
    m_pPurchase.reset();
    m_keptPurchases.clear();
    m_deleagte->onPurchaseFail();
}

// A kept purchase that fails must not block the one just requested. With two kept purchases that
// both fail, the first failure leads to the second, and the second to the registration of the
// requested product.
void VtCorvaneBillingIOS::FailStep()
{
    if (!m_isRemainVerify) {
        Fail();
        return;
    }
    m_pPurchase.reset();
    Later(&VtCorvaneBillingIOS::nextPurchase);
}

void VtCorvaneBillingIOS::getRemainTransaction()
{
    // Without a prior Initialize there is no store object, and the request fails here; the later
    // steps rely on this test.
    if (!m_pIAP) {
        Fail();
        return;
    }
    m_pIAP->getRemainTransactions();
}

// A store that takes no payments is reported at once, before any purchase is asked for.
void VtCorvaneBillingIOS::onInitialize(const IAPResult& result)
{
    if (result.isSuccess())
        return;
    VtDebug_Log("VtCorvaneBillingIOS : the store takes no payments");
    m_deleagte->onPurchaseFail();
}

void VtCorvaneBillingIOS::onGetRemainTransactions_purchases(const IAPResult& result,
                                                            const std::vector<Purchase>& purchases)
{
    m_keptPurchases.clear();
    // A failed query counts as an empty list, so the requested purchase still goes ahead.
    if (result.isSuccess())
        m_keptPurchases.assign(purchases.begin(), purchases.end());
    nextPurchase();
}

void VtCorvaneBillingIOS::nextPurchase()
{
    // Reset for each purchase, because onConsumeItems decides by it whether the request is done or
    // goes on.
    m_credited = false;
    if (m_keptPurchases.empty()) {
        m_pPurchase.reset();
        // Must be false before the transfer starts: the register body then names the requested
        // product, and a failure ends the request.
        m_isRemainVerify = false;
        currentApiCall = kRegister;
        HttpDownload_Start(m_setup.registerUrl, makePostStringForRegist());
        return;
    }
    m_pPurchase = Purchase::initWithDictionary(m_keptPurchases.front().getDictionary());
    // Taken off the queue before any server call, so a purchase that fails is not tried twice
    // within one request.
    m_keptPurchases.pop_front();
    m_pTransactionID = m_pPurchase->transactionId();
    m_isRemainVerify = true;
    // Verify sends the transaction id and compares it with the reply, so a kept purchase without
    // one is registered first.
    if (m_pTransactionID.empty()) {
        currentApiCall = kRegister;
        HttpDownload_Start(m_setup.registerUrl, makePostStringForRegist());
        return;
    }
    currentApiCall = kVerify;
    HttpDownload_Start(m_setup.verifyUrl, makePostStringForVerify());
}

void VtCorvaneBillingIOS::purchase()
{
    // The id from the register reply goes to the store together with the product, tying the
    // payment to that registration.
    m_pIAP->purchase_itemId(m_pTransactionID, m_pProductID);
}

void VtCorvaneBillingIOS::onPurchase_purchase(const IAPResult& result, const Purchase* purchase)
{
    if (!result.isSuccess() || !purchase) {
        Fail();
        return;
    }
    // Stored before the body is built, since verify sends its receipt and market id.
    m_pPurchase = *purchase;
    currentApiCall = kVerify;
    HttpDownload_Start(m_setup.verifyUrl, makePostStringForVerify());
}

void VtCorvaneBillingIOS::consumeItem()
{
    currentApiCall = kConsume;
    HttpDownload_Start(m_setup.consumeUrl, MakePostStringForConsumeItem());
}

// Comes after the server's consume, so a failure in an earlier step leaves the purchase unconsumed
// on the device for a later request.
void VtCorvaneBillingIOS::consumeOnDevice()
{
    if (!m_pPurchase) {
        FailStep();
        return;
    }
    m_pIAP->consumeItems({*m_pPurchase});
}

void VtCorvaneBillingIOS::onConsumeItems(const IAPResult& result)
{
    if (!result.isSuccess() || !m_pPurchase) {
        FailStep();
        return;
    }
    // Copied before the reset, which destroys the purchase; the delegate still needs the id.
    const std::string productId = m_pPurchase->itemId();
    m_pPurchase.reset();
    // A kept purchase the server refused is gone now; the request goes on.
    if (!m_credited) {
        Later(&VtCorvaneBillingIOS::nextPurchase);
        return;
    }
    // One credited purchase completes the request. If it was a kept one, the product reported is
    // that purchase's item, the requested product is not bought now, and the other kept purchases
    // wait for a later request.
    m_keptPurchases.clear();
    m_deleagte->onSetPurchaseProduct(productId.c_str());
    m_deleagte->onPurchaseSuccess();
}

std::string VtCorvaneBillingIOS::makePostStringForRegist() const
{
    VtJSONWriter body;
    body.SetInt("UserSeq", m_setup.userSeq);
    body.SetString("KakaoID", m_setup.userId.c_str());
    body.SetString("GiftFlag", m_pReceiverID ? "Y" : "N");
    body.SetString("StoreType", kStoreType);
    body.SetString("GameCode", m_pGameCode.c_str());
    // A kept purchase is registered under its own item, which may differ from the product
    // requested now.
    body.SetString("ItemId", m_isRemainVerify && m_pPurchase ? m_pPurchase->itemId().c_str() : m_pProductID.c_str());
    body.SetString("UserType", m_pUserType.c_str());
    body.SetString("UserKey", m_pUserKey.c_str());
    body.SetString("UserPhoneNumber", kPhoneNumber);
    body.SetString("userIP", "0");
    return TextOf(body);
}

std::string VtCorvaneBillingIOS::makePostStringForVerify() const
{
    VtJSONWriter entry;
    entry.SetString("transactionId", m_pTransactionID.c_str());
    entry.SetString("purchaseData", "");
    entry.SetString("signature", "");
    entry.SetString("receiptData", AESExtention::base64Encode(m_pPurchase ? m_pPurchase->receipt() : "").c_str());
    entry.SetString("marketTID", m_pPurchase ? m_pPurchase->transactionIdOnMarket().c_str() : "");
    VtJSONWriter purchases;
    // The list carries one entry per call, which is why the parsers look at the first result
    // alone.
    purchases.Append(entry);

    VtJSONWriter body;
    body.SetInt("UserSeq", m_setup.userSeq);
    body.SetString("KakaoID", m_setup.userId.c_str());
    body.SetString("FrndKakaoID", m_pReceiverID ? m_pReceiverID->c_str() : "");
    body.SetString("VerifyType", "PU");
    body.SetString("GameCode", m_pGameCode.c_str());
    body.SetString("StoreType", kStoreType);
    body.SetString("ApplicationId", m_pApplicationID.c_str());
    body.SetString("UserType", m_pUserType.c_str());
    body.SetString("UserKey", m_pUserKey.c_str());
    body.SetString("UserPhoneNumber", kPhoneNumber);
    body.SetChild("Purchases", purchases);
    return TextOf(body);
}

std::string VtCorvaneBillingIOS::MakePostStringForConsumeItem() const
{
    VtJSONWriter entry;
    entry.SetString("transactionId", m_pTransactionID.c_str());
    VtJSONWriter transactionIds;
    transactionIds.Append(entry);

    VtJSONWriter body;
    body.SetInt("UserSeq", m_setup.userSeq);
    body.SetString("KakaoID", m_setup.userId.c_str());
    body.SetString("UserType", m_pUserType.c_str());
    body.SetString("UserKey", m_pUserKey.c_str());
    body.SetString("UserPhoneNumber", kPhoneNumber);
    body.SetChild("transactionIds", transactionIds);
    return TextOf(body);
}

void VtCorvaneBillingIOS::parseResultForResist(const Json::Value& reply)
{
    const std::string transactionId = TextOf(reply, "transactionId");
    // An id is required even with resCode 0, because the later replies are matched against it.
    if (IntOf(reply, "resCode") != 0 || transactionId.empty()) {
        FailStep();
        return;
    }
    m_pTransactionID = transactionId;
    if (!m_isRemainVerify) {
        Later(&VtCorvaneBillingIOS::purchase);
        return;
    }
    // A kept purchase that had no id: the id is kept with it before the server sees the
    // receipt, so a later attempt verifies the same registration.
    m_pPurchase->setTransactionId(transactionId);
    // setTransactionId changes just the copy held here; this call hands the id to the store for
    // keeping, and without it the purchase is not verified.
    if (!m_pIAP->saveTransactionId(*m_pPurchase)) {
        FailStep();
        return;
    }
    currentApiCall = kVerify;
    HttpDownload_Start(m_setup.verifyUrl, makePostStringForVerify());
}

void VtCorvaneBillingIOS::parseResultForVerify(const Json::Value& reply)
{
    const Json::Value* billing = Member(reply, "QuorrinBillingData");
    const Json::Value* gameData = Member(reply, "GameData");
    const Json::Value* first = billing ? FirstResult(*billing) : nullptr;
    // The billing part and the game part must both be present: a paid result without game data
    // would leave nothing to hand to the delegate.
    if (!billing || !gameData || !gameData->isObject() || IntOf(*billing, "resCode") != 0 || !first) {
        FailStep();
        return;
    }
    const int result = IntOf(*first, "result");
    // For example, result 2 with the matching id is credited, so repeating a verify whose reply
    // was lost still succeeds, while result 0 with another id is not.
    m_credited = (result == 0 || result == kAlreadyDone) && TextOf(*first, "transactionId") == m_pTransactionID;
    if (m_credited) {
        char* text = VtJSONWriter::StyledCopy(gameData);
        // The game data is delivered before the consuming steps; onPurchaseSuccess follows only
        // when the device has consumed the purchase.
        m_deleagte->onSetPurchaseResult(text ? text : "");
        std::free(text);
    } else if (!m_isRemainVerify) {
        Fail();
        return;
    }
    // Reached by credited purchases and by kept ones the server refused. The latter are consumed
    // too, so they stop coming back, and m_credited stays false to make onConsumeItems go on with
    // the next.
    Later(&VtCorvaneBillingIOS::consumeItem);
}

void VtCorvaneBillingIOS::ParseResultForConsumeItem(const Json::Value& reply)
{
    const Json::Value* first = FirstResult(reply);
    const int result = first ? IntOf(*first, "result") : -1;
    // A kept purchase the server consumed before (its reply lost) counts as consumed.
    const bool consumed = result == 0 || (result == kAlreadyDone && m_isRemainVerify);
    // Result 2 passes for a kept purchase and fails for a new one; the id must match in both
    // cases.
    if (IntOf(reply, "resCode") != 0 || !first || !consumed || TextOf(*first, "transactionId") != m_pTransactionID) {
        FailStep();
        return;
    }
    Later(&VtCorvaneBillingIOS::consumeOnDevice);
}

void VtCorvaneBillingIOS::HttpDownload_Start(const std::string& url, const std::string& body)
{
    if (url.empty()) {
        FailStep();
        return;
    }
    // An empty payload key means plain JSON in both directions; HttpDownload_Result applies the
    // same rule to the reply.
    const std::string text = m_setup.payloadKey.empty() ? body : Encrypt(body, m_setup.payloadKey);
    // The text becomes a form value, where a raw "&" would end it and a raw "+" would read as a
    // space.
    char* encoded = VtString_URLEncode(text.c_str());
    const std::string post = std::string("param1=") + (encoded ? encoded : "");
    std::free(encoded);
    pVtHttpDownload->URL_Set(url.c_str(), reinterpret_cast<const unsigned char*>(post.data()),
                             static_cast<int>(post.size()));
    pVtHttpDownload->UserCallback_Set(&VtCorvaneBillingIOS::TransferCallback, this);
    pVtHttpDownload->TimeoutInterval_Set(kTransferTimeout);
    pVtHttpDownload->Download_Start();
}

void VtCorvaneBillingIOS::TransferCallback(void* caller, int status)
{
    // The caller is the pointer given to UserCallback_Set in HttpDownload_Start, so the cast must
    // name that same type.
    static_cast<VtCorvaneBillingIOS*>(caller)->HttpDownload_Result(status);
}

void VtCorvaneBillingIOS::HttpDownload_Result(int status)
{
    if (status == kFailed || status == kCancelled || status == kTimedOut) {
        FailStep();
        return;
    }
    // Other statuses are not final: nothing is read, and currentApiCall stays set for the reply
    // still to come.
    if (status != kFinished)
        return;
    const unsigned char* bytes = pVtHttpDownload->Buffer_Get();
    const int count = pVtHttpDownload->Buffer_GetReceivedBytes();
    const std::string received =
        bytes && count > 0 ? std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count)) : "";
    // Freed only after the copy above, since bytes points into this buffer.
    pVtHttpDownload->Buffer_Free();
    const int awaited = currentApiCall;
    // Cleared before the parsers run, because they may start the next transfer themselves: a
    // register reply for a kept purchase sets kVerify, which a later reset would wipe out.
    currentApiCall = kNone;
    const std::optional<std::string> text =
        m_setup.payloadKey.empty() ? std::optional<std::string>(received) : Decrypt(received, m_setup.payloadKey);
    const std::optional<Json::Value> reply = text ? ParseObject(*text) : std::nullopt;
    if (!reply) {
        VtDebug_Log("VtCorvaneBillingIOS : billing reply %d cannot be read", awaited);
        FailStep();
        return;
    }
    if (awaited == kRegister)
        parseResultForResist(*reply);
    else if (awaited == kVerify)
        parseResultForVerify(*reply);
    else if (awaited == kConsume)
        ParseResultForConsumeItem(*reply);
}

std::string VtCorvaneBillingIOS::Encrypt(const std::string& text, const std::string& key)
{
    return RequestCipher::Encrypt(text.c_str(), key.c_str());
}

std::optional<std::string> VtCorvaneBillingIOS::Decrypt(const std::string& bytes, const std::string& key)
{
    std::optional<std::string> decoded = AESExtention::decodeBase64String(bytes);
    // An empty key leaves the decoded bytes as they are; the loop below could not use it, as
    // KeyByte divides by the key's length.
    if (!decoded || key.empty())
        return decoded;
    for (size_t i = 0; i < decoded->size(); ++i)
        (*decoded)[i] = static_cast<char>(static_cast<unsigned char>((*decoded)[i]) - KeyByte(key, i));
    return decoded;
}
