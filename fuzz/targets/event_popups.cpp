// The event popups' data: the event list reply (served by the loopback publisher fake to the
// SDK's own request), the page cache "corvapop.db" read for a page and its images and
// cleaned up, and the day list "corvapopinfo.plist" asked about a page: each input is
// each of the three in turn.
#include "fuzz/FuzzEnvironment.h"
#include "sdk/notices/CVCPDataManager.h"
#include "sdk/notices/CVCPDatabase.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakePopupService.h"
#include "tests/support/net/publisher/FakePublisher.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

using testsupport::FakePopupService;
using testsupport::FakePublisher;

FakePublisher& Publisher()
{
    static FakePublisher* publisher = [] {
        FuzzEnvironment::Get();
        return new FakePublisher();
    }();
    return *publisher;
}

void ReadEventList(const std::string& body)
{
    Publisher().QueueReply("GET", FakePopupService::kEventListPath, body);
    auto answered = std::make_shared<bool>(false);
    CVCPDataManager::init()->responseEventData_gameCode_clientId_platform_location_completion(
        FakePublisher::EventListUrl(), "GFK01", "1001", "corvanes", 1,
        [answered](const std::shared_ptr<CVCPDataManager>&) { *answered = true; });
    testsupport::ReplyPump::Until([answered] { return *answered; }, nullptr);
}

void ReadPageCache(const uint8_t* data, size_t size)
{
    const std::string path = CVCPDatabase::path();
    FuzzEnvironment::WriteFile(path, data, size);
    CVCPDataManager::getFileData("event.html");
    CVCPDataManager::getImageData("event.html");
    CVCPDataManager::managePreviousFileData({"event.html"});
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void ReadDayList(const uint8_t* data, size_t size)
{
    std::shared_ptr<CVCPDataManager> manager = CVCPDataManager::init();
    const std::string path = manager->getLocalFilePath();
    FuzzEnvironment::WriteFile(path, data, size);
    manager->checkTodayShow(FakePublisher::PageUrl("event"));
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    ReadEventList(std::string(reinterpret_cast<const char*>(data), size));
    ReadPageCache(data, size);
    ReadDayList(data, size);
    return 0;
}
