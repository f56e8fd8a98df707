#pragma once
// The event-popup data tests' fixture: a fresh home, the fake publisher, the clock at
// 2023-11-14 22:13:20 UTC and the device nine hours ahead (so today is "20231115" on the
// device and still the 14th in UTC). Reads the page cache's rows straight from the file.

#include "tests/support/app/TempHomeTest.h"
#include "tests/support/net/publisher/FakePublisher.h"

#include <json/value.h>

#include <string>
#include <vector>

namespace noticetest {

class PopupDataTest : public testsupport::TempHomeTest {
  protected:
    static constexpr double kNow = 1700000000.0;
    static constexpr const char* kToday = "20231115";
    static constexpr const char* kYesterday = "20231114";

    void SetUp() override;
    void TearDown() override;

    static std::string CachesFolder();
    static std::string ImagePath(const std::string& name);
    static void PlantImage(const std::string& name, const std::string& bytes = "x");
    static bool Exists(const std::string& path);
    // Every file below the caches folder, relative to it, sorted (folders end with "/").
    static std::vector<std::string> CachesTree();
    // The filename of every row of the page cache, in row order.
    static std::vector<std::string> RowNames();
    // Writes "corvapopinfo.plist" with {"date", "url"} entries.
    static void WriteHiddenList(const std::vector<std::pair<std::string, std::string>>& dateAndUrl);
    // A small PNG.
    static std::string PngBytes();
    // Pumps the main thread until the files exist (the image writers run on threads).
    static bool WaitForFiles(const std::vector<std::string>& paths);

    testsupport::FakePublisher m_publisher;
};

} // namespace noticetest
