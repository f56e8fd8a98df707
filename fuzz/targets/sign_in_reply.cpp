// A sign-in reply body: read by the XML reader into dictionaries, then taken by the
// sign-in engine the way the sign-in requests and the sign-in screen take it.
#include "fuzz/FuzzEnvironment.h"
#include "sdk/account/CVSign.h"
#include "sdk/core/XMLtoDictionaryModel.h"
#include "tests/support/net/publisher/FakeAccountService.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    static const std::shared_ptr<CVSign> sign = CVSign::initWithDictionary_gameCode_authType(
        testsupport::FakeAccountService::Configuration(), std::string("GFK01"), "facebook");
    const std::string body(reinterpret_cast<const char*>(data), size);
    sign->getCookieData(XMLtoDictionaryModel::initWithXMLString(body)->dictionaryFromXML());
    return 0;
}
