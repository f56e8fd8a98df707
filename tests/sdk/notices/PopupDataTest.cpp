/*
 * Pins the clock and the time zone for popup-data tests and gives them helpers that plant and
 * inspect what the page cache leaves on disk: an image folder, an SQLite file and a property list,
 * all below the caches folder. Both time sources are static and shared by the process, so SetUp
 * installs them and TearDown replaces them. The helpers go straight to the files, so a test can
 * compare the cache's behaviour with what was really stored.
 */
#include "tests/sdk/notices/PopupDataTest.h"

#include "port/core/Clock.h"
#include "port/core/DeviceInfo.h"
#include "port/core/Paths.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/render/PngFixture.h"
#include "tests/support/sdk/PlistXmlWriter.h"

#include <algorithm>

#include <filesystem>
#include <sqlite3.h>

namespace noticetest {

void PopupDataTest::SetUp()
{
    port::Clock::SetRealTimeSource([] { return kNow; });
    // The offset of 32400 seconds moves 22:13:20 UTC to 07:13:20 on the next day, so code that
    // takes the date in the wrong zone gives kYesterday instead of kToday.
    port::DeviceInfo::SetTimeZoneSource([](double) {
        return port::DeviceInfo::TimeZone{"Asia/Seoul", "KST", 9 * 3600};
    });
}

void PopupDataTest::TearDown()
{
    // Empty sources take the place of the lambdas, so the fixed time does not carry over to later
    // tests.
    port::Clock::SetRealTimeSource({});
    port::DeviceInfo::SetTimeZoneSource({});
}

std::string PopupDataTest::CachesFolder()
{
    return port::Paths::Caches();
}

std::string PopupDataTest::ImagePath(const std::string& name)
{
    return CachesFolder() + "/corvapop_images/" + name;
}

void PopupDataTest::PlantImage(const std::string& name, const std::string& bytes)
{
    testsupport::TestRoots::WriteFile(ImagePath(name), bytes);
}

bool PopupDataTest::Exists(const std::string& path)
{
    std::error_code ignored;
    // The link itself is looked at, not its target, so a dangling link still counts as existing.
    // The error code keeps a missing path from throwing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

std::vector<std::string> PopupDataTest::CachesTree()
{
    std::vector<std::string> tree;
    std::error_code ignored;
    // With an error code, a missing caches folder gives the end iterator and so an empty list, not
    // an exception.
    for (auto it = std::filesystem::recursive_directory_iterator(CachesFolder(), ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        std::string relative = std::filesystem::relative(it->path(), CachesFolder()).string();
        tree.push_back(it->is_directory() ? relative + "/" : relative);
    }
    // Directory iteration has no fixed order, so tests can compare the list only once it is
    // sorted.
    std::sort(tree.begin(), tree.end());
    return tree;
}

std::vector<std::string> PopupDataTest::RowNames()
{
    std::vector<std::string> names;
    sqlite3* db = nullptr;
    // A read-only open does not create a missing database, so looking at the rows leaves the
    // caches tree unchanged and gives no names.
    if (sqlite3_open_v2((CachesFolder() + "/corvapop.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT filename FROM tb_webview ORDER BY _id", -1, &statement, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(statement, 0);
                // A std::string cannot be built from a null pointer, and the placeholder keeps a
                // row without a filename in the count.
                names.emplace_back(text ? reinterpret_cast<const char*>(text) : "(null)");
            }
        }
        sqlite3_finalize(statement);
    }
    // SQLite can hand out a handle even when opening fails, so the close stands outside the check;
    // closing a null handle does nothing.
    sqlite3_close(db);
    return names;
}

void PopupDataTest::WriteHiddenList(const std::vector<std::pair<std::string, std::string>>& dateAndUrl)
{
    Json::Value list(Json::arrayValue);
    for (const auto& entry : dateAndUrl) {
        Json::Value mark(Json::objectValue);
        mark["date"] = entry.first;
        mark["url"] = entry.second;
        list.append(mark);
    }
    testsupport::TestRoots::WriteFile(CachesFolder() + "/corvapopinfo.plist",
                                      testsupport::PlistXmlWriter::Document(list));
}

std::string PopupDataTest::PngBytes()
{
    const uint8_t background[4] = {200, 40, 40, 255};
    const uint8_t mark[4] = {0, 0, 0, 255};
    return testsupport::PngFixture::Encode(4, 3, testsupport::PngFixture::kRgba,
                                           testsupport::PngFixture::MarkedRgba(4, 3, background, 1, 1, mark));
}

bool PopupDataTest::WaitForFiles(const std::vector<std::string>& paths)
{
    return testsupport::ReplyPump::Until(
        [&paths] {
            // All the files must exist in the same check; an empty list is satisfied at once.
            return std::all_of(paths.begin(), paths.end(), [](const std::string& path) { return Exists(path); });
        },
        nullptr);
}

} // namespace noticetest
