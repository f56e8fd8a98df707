/*
 * Recovers view calls from captured log text by cutting each matching line at two markers and
 * parsing the rest as JSON. Lines without both markers in order, or with unparseable JSON, are
 * skipped without an error.
 */
#include "tests/support/sdk/SdkViewCalls.h"

#include <json/reader.h>

#include <memory>

namespace testsupport {

// Lines read "[<file>:(<line>)] <view>:<configuration> parameters:<JSON>".
std::vector<SdkViewCall> SdkViewCalls::Read(const LogCapture& log, const std::string& view)
{
    const std::string head = "] " + view + ":";
    const std::string parametersMark = " parameters:";
    std::vector<SdkViewCall> calls;
    for (const std::string& line : log.Lines()) {
        const size_t start = line.find(head);
        const size_t mark = line.find(parametersMark);
        if (start == std::string::npos || mark == std::string::npos || mark < start)
            continue;
        SdkViewCall call;
        call.view = view;
        const size_t name = start + head.size();
        // For "[A:(7)] createPopupView:shop parameters:{}", start is 6 and the head is 18 long, so
        // the name begins at 24, the mark is at 28 and "shop" is cut out.
        call.configuration = line.substr(name, mark - name);
        const std::string json = line.substr(mark + parametersMark.size());
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string error;
        if (!reader->parse(json.data(), json.data() + json.size(), &call.parameters, &error))
            continue;
        calls.push_back(call);
    }
    return calls;
}

} // namespace testsupport
