/*
 * Builds the SDK's configuration list as a JSON object and stores it as a property list. Of fills
 * in the fixed entries, and WriteSample passes its result to Write, which reports failure as false
 * and does not throw.
 */
#include "tests/support/sdk/SdkConfigurationList.h"

#include "tests/support/sdk/PlistXmlWriter.h"

#include <fstream>

namespace testsupport {

Json::Value SdkConfigurationList::Of(const std::string& div2Url, const std::optional<std::string>& auth,
                                     const std::optional<bool>& useLog)
{
    Json::Value list(Json::objectValue);
    list["div2"] = div2Url;
    list["channel"] = kChannel;
    list["locale"] = "ko_KR";
    list["zone"] = "live";
    list["version"] = "3";
    list["gamecode"] = kGameCode;
    if (auth)
        list["auth"] = *auth;
    // This tests whether a value was given, not the value: false is still written as an entry.
    if (useLog)
        list["useLog"] = *useLog;
    return list;
}

bool SdkConfigurationList::Write(const std::string& bundleFolder, const std::string& name, const Json::Value& list)
{
    std::ofstream out(bundleFolder + "/" + name + ".plist", std::ios::binary | std::ios::trunc);
    out << PlistXmlWriter::Document(list);
    // Closing flushes the buffer, so a failed final write shows in the stream state returned
    // below.
    out.close();
    return static_cast<bool>(out);
}

bool SdkConfigurationList::WriteSample(const std::string& bundleFolder, const std::string& div2Url)
{
    return Write(bundleFolder, kListName, Of(div2Url, std::string("corvanes"), false));
}

} // namespace testsupport
