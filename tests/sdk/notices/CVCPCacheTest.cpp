/*
 * Exercises the popup cache, which is made of database rows holding each page's text and its list
 * of image names, and a folder holding the image files. Some tests insert rows directly, others
 * let saveHtmlToString fetch a page from the fake publisher. Results are checked twice, through
 * the manager's reading functions and through what RowNames, Exists and CachesTree find on disk.
 * Image files arrive after the saving call, so WaitForFiles has to come before any check that
 * depends on them.
 */
#include "sdk/notices/CVCPDataManager.h"
#include "tests/sdk/notices/PopupDataTest.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakePopupService.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using noticetest::PopupDataTest;
using testsupport::FakePopupService;
using testsupport::FakePublisher;
using Names = std::vector<std::string>;

// The database is created before each test body runs, so a test can insert at once. The last test
// replaces that file and calls createDB again on purpose.
class CVCPCache : public PopupDataTest {
  protected:
    void SetUp() override
    {
        PopupDataTest::SetUp();
        CVCPDataManager::createDB();
    }

    // Turns the missing value into a marker that no stored text here equals, so a failed
    // comparison shows plainly whether the row was absent or held other text.
    static std::string Page(const std::string& name) { return CVCPDataManager::getFileData(name).value_or("(none)"); }

    // The form an image address takes inside a cached page once it points at the images folder.
    static std::string Local(const std::string& name) { return "file://" + ImagePath(name); }
};

TEST_F(CVCPCache, ANameStoredTwiceKeepsBothRowsReadsTheLaterAndIsDeletedWholeWhenStale)
{
    // Image names travel as one string in which a slash ends each name, so two images are written
    // "b.png/c.png/".
    CVCPDataManager::insertHtmlToDB_fileData_imageName("x.html", "<p>first</p>", "a.png/");
    CVCPDataManager::insertHtmlToDB_fileData_imageName("keep.html", "<p>kept</p>", "k.png/");
    CVCPDataManager::insertHtmlToDB_fileData_imageName("x.html", "<p>second</p>", "b.png/c.png/");
    for (const char* image : {"a.png", "b.png", "c.png", "k.png", "other.png"})
        PlantImage(image);
    // Inserting does not replace an earlier row of the same name: x.html is listed twice, in the
    // order of insertion.
    EXPECT_EQ((Names{"x.html", "keep.html", "x.html"}), RowNames());
    // Text and image list both come from the later row, so the two always belong together.
    EXPECT_EQ("<p>second</p>", Page("x.html"));
    EXPECT_EQ((Names{"b.png", "c.png"}), CVCPDataManager::getImageData("x.html"));

    // The argument lists the pages still in use. Both x.html rows go, and so do the images of
    // both, including a.png, which just the older, no longer readable row names. other.png stays
    // because no row names it: the deletion follows the rows' lists and does not sweep the folder.
    CVCPDataManager::managePreviousFileData({"keep.html"});
    EXPECT_EQ(Names{"keep.html"}, RowNames());
    EXPECT_EQ("(none)", Page("x.html"));
    EXPECT_EQ(std::nullopt, CVCPDataManager::getImageData("x.html"));
    for (const char* image : {"a.png", "b.png", "c.png"})
        EXPECT_FALSE(Exists(ImagePath(image))) << image;
    EXPECT_TRUE(Exists(ImagePath("k.png")));
    EXPECT_TRUE(Exists(ImagePath("other.png")));
}

TEST_F(CVCPCache, ImageListsSplitAtEverySlashWithoutThePieceAfterTheLast)
{
    struct Case {
        const char* list;
        Names names;
    };
    // The list is cut at each slash and the piece after the last one is dropped. "a.png//b.png/"
    // gives "a.png", "", "b.png" and a dropped empty end, while "a.png" without a slash is itself
    // the last piece and gives nothing.
    const Case cases[] = {
        {"a.png/", {"a.png"}}, {"a.png/b.png/", {"a.png", "b.png"}},      {"", {}},
        {"a.png", {}},         {"a.png//b.png/", {"a.png", "", "b.png"}}, {"a.png/b.png", {"a.png"}},
    };
    for (const Case& c : cases) {
        // Each round adds another row for the same page. This works because the latest row is the
        // one that is read.
        CVCPDataManager::insertHtmlToDB_fileData_imageName("page.html", "<p></p>", c.list);
        EXPECT_EQ(c.names, CVCPDataManager::getImageData("page.html")) << c.list;
    }
    // A page without a row gives no value at all, unlike a page whose list is empty, which gives
    // an empty vector.
    EXPECT_EQ(std::nullopt, CVCPDataManager::getImageData("missing.html"));

    struct Removal {
        const char* list;
        Names deleted;
    };
    // Deleting splits the list by the same rule as reading: "c.png/d.png" deletes c.png and leaves
    // d.png.
    const Removal removals[] = {
        {"a.png/b.png/", {"a.png", "b.png"}},
        {"", {}},
        {"c.png", {}},
        {"c.png/d.png", {"c.png"}},
    };
    for (const Removal& r : removals) {
        const Names all = {"a.png", "b.png", "c.png", "d.png"};
        // Planted anew in each round, so a file deleted by an earlier round cannot pass for one
        // deleted by this one.
        for (const std::string& image : all)
            PlantImage(image);
        CVCPDataManager::removeImageFileData(r.list);
        for (const std::string& image : all) {
            const bool deleted = std::find(r.deleted.begin(), r.deleted.end(), image) != r.deleted.end();
            // Checked in both directions: the named files must be gone and the others must still
            // be there.
            EXPECT_EQ(!deleted, Exists(ImagePath(image))) << r.list << " " << image;
        }
    }
}

TEST_F(CVCPCache, QuotedNamesReadAndDeleteOnlyTheirOwnRows)
{
    // Placed unescaped between quotes in a query, the second name would turn the condition into
    // one that is true for each row, and the first would break the statement.
    const Names names = {"it's.html", "x' OR '1'='1", "plain.html", "checkDB"};
    for (const std::string& name : names)
        CVCPDataManager::insertHtmlToDB_fileData_imageName(name, "<p>" + name + "</p>", "");
    for (const std::string& name : names)
        EXPECT_EQ("<p>" + name + "</p>", Page(name)) << name;
    // A name cut off at its quote would be stored as "x", so nothing may be found under that.
    EXPECT_EQ("(none)", Page("x"));

    CVCPDataManager::removeTableData("x' OR '1'='1");
    EXPECT_EQ((Names{"it's.html", "plain.html", "checkDB"}), RowNames());
    // The quote also has to survive in the list of names to keep, or it's.html would be lost here.
    CVCPDataManager::managePreviousFileData({"it's.html", "checkDB"});
    EXPECT_EQ((Names{"it's.html", "checkDB"}), RowNames());
    // An empty list of pages in use keeps only the placeholder's name.
    CVCPDataManager::managePreviousFileData({});
    EXPECT_EQ(Names{"checkDB"}, RowNames());
}

TEST_F(CVCPCache, ACachedPageShowsItsImagesFromTheImagesFolder)
{
    const std::string shared = FakePublisher::ImageUrl("banner.png");
    // One image appears twice by full address and another twice by a relative one, to show how
    // repeats are treated. The link addresses stand for content that must pass through unchanged.
    const std::string document =
        FakePopupService::PageDocument({shared, FakePublisher::ImageUrl("button.png"), shared, "rel.png", "rel.png"},
                                       {"http://[run]GAME2", "http://[selfLink]http://x/y"});
    m_publisher.Popups().SetPage("event.html", document);
    m_publisher.Popups().SetImage("banner.png", PngBytes());
    m_publisher.Popups().SetImage("button.png", PngBytes());

    CVCPDataManager::saveHtmlToString(FakePublisher::PageUrl("event.html"));
    ASSERT_TRUE(WaitForFiles({ImagePath("banner.png"), ImagePath("button.png")}));
    // The row keeps one name per image tag, in document order and with repeats, not a set of
    // distinct names.
    EXPECT_EQ((Names{"banner.png", "button.png", "banner.png", "rel.png", "rel.png"}),
              CVCPDataManager::getImageData("event.html"));
    // Each image address becomes a local one, even that of rel.png, which has no file behind it.
    // The links stay as they were.
    const std::string expected = FakePopupService::PageDocument(
        {Local("banner.png"), Local("button.png"), Local("banner.png"), Local("rel.png"), Local("rel.png")},
        {"http://[run]GAME2", "http://[selfLink]http://x/y"});
    EXPECT_EQ(expected, Page("event.html"));
    // The relative image cannot be fetched, so the page is not complete.
    EXPECT_FALSE(CVCPDataManager::checkImage("event.html"));

    m_publisher.Popups().SetImage("solo.png", PngBytes());
    m_publisher.Popups().SetPage("plain.html", FakePopupService::PageDocument({FakePublisher::ImageUrl("solo.png")}));
    CVCPDataManager::saveHtmlToString(FakePublisher::PageUrl("plain.html"));
    ASSERT_TRUE(WaitForFiles({ImagePath("solo.png")}));
    EXPECT_TRUE(CVCPDataManager::checkImage("plain.html"));
    // A page without a row has no image that could be lacking, so it counts as complete.
    EXPECT_TRUE(CVCPDataManager::checkImage("never-cached.html"));
    // The file still exists but no longer holds a picture, so checkImage has to look at the
    // content and not just at the name.
    testsupport::TestRoots::WriteFile(ImagePath("solo.png"), "not a picture");
    EXPECT_FALSE(CVCPDataManager::checkImage("plain.html"));
}

TEST_F(CVCPCache, APageThatCannotBeReadStoresNothing)
{
    testsupport::FakeReplyOptions cut;
    // The connection breaks after 5 of the body's 13 bytes.
    cut.resetAfterBytes = 5;
    m_publisher.QueueReply("GET", std::string(FakePopupService::kPagePath) + "cut.html", "<html></html>", cut);
    // A lone E9 byte is Latin-1 and not valid UTF-8, so this body arrives whole but cannot be read
    // as text.
    m_publisher.QueueReply("GET", std::string(FakePopupService::kPagePath) + "latin1.html", "caf\xe9");
    for (const char* name : {"cut.html", "latin1.html"}) {
        CVCPDataManager::saveHtmlToString(FakePublisher::PageUrl(name));
        EXPECT_EQ("(none)", Page(name)) << name;
    }
    EXPECT_TRUE(RowNames().empty());
}

TEST_F(CVCPCache, ImageNames)
{
    // Names from a downloaded page never reach outside the images folder.
    m_publisher.Popups().SetImage("good.png", PngBytes());
    m_publisher.Popups().SetImage("a/b", PngBytes());
    m_publisher.Popups().SetImage("corvapop.db", "not a database");
    // The name is what follows the last slash of the address: "a/b" becomes "b", and an address
    // ending in a slash gives the empty name. One image shares the database's file name, which is
    // harmless as long as it lands in the images folder.
    m_publisher.Popups().SetPage(
        "hostile.html",
        FakePopupService::PageDocument({"", FakePublisher::ImageUrl("."), FakePublisher::ImageUrl(".."),
                                        FakePublisher::ImageUrl("a/b"), FakePublisher::ImageUrl("corvapop.db"),
                                        FakePublisher::ImageUrl(""), FakePublisher::ImageUrl("good.png")}));
    testsupport::TestRoots::WriteFile(CachesFolder() + "/GFK01.save", "kept");
    PlantSaveFile("7_rx_data.sav");

    CVCPDataManager::saveHtmlToString(FakePublisher::PageUrl("hostile.html"));
    ASSERT_TRUE(WaitForFiles({ImagePath("good.png"), ImagePath("b"), ImagePath("corvapop.db")}));
    EXPECT_EQ(
        (Names{"GFK01.save", "corvapop.db", "corvapop_images/", "corvapop_images/b", "corvapop_images/corvapop.db",
               "corvapop_images/good.png", "glimmerfolk/", "glimmerfolk/7_rx_data.sav"}),
        CachesTree());
    // Refused names are still recorded in their places, which is why checkImage then finds the
    // page incomplete.
    EXPECT_EQ((Names{"", ".", "..", "b", "corvapop.db", "", "good.png"}),
              CVCPDataManager::getImageData("hostile.html"));
    EXPECT_FALSE(CVCPDataManager::checkImage("hostile.html"));
    // The refused names were never fetched.
    EXPECT_EQ(3u, m_publisher.RequestsTo(std::string(FakePopupService::kImagePath) + "good.png").size() +
                      m_publisher.RequestsTo(std::string(FakePopupService::kImagePath) + "a/b").size() +
                      m_publisher.RequestsTo(std::string(FakePopupService::kImagePath) + "corvapop.db").size());
    // One request for the page and three for images.
    EXPECT_EQ(1u + 3u, m_publisher.Requests().size());

    CVCPDataManager::managePreviousFileData({});
    EXPECT_TRUE(RowNames().empty());
    // The three images are gone, but the real database beside the folder stays although a deleted
    // image had the same name.
    EXPECT_EQ((Names{"GFK01.save", "corvapop.db", "corvapop_images/", "glimmerfolk/", "glimmerfolk/7_rx_data.sav"}),
              CachesTree());

    // A list naming the folders themselves deletes nothing either.
    testsupport::TestRoots::WriteFile(ImagePath("sub/inner.png"), "x");
    // Split at the slashes this names the empty string, ".", "..", a folder with a file in it, and
    // names that exist just outside the images folder.
    CVCPDataManager::removeImageFileData("/./../sub/corvapop_images/../corvapop.db/glimmerfolk/");
    EXPECT_TRUE(Exists(ImagePath("sub/inner.png")));
    EXPECT_TRUE(Exists(CachesFolder() + "/corvapop.db"));
    EXPECT_TRUE(SaveFileExists("7_rx_data.sav"));
}

TEST_F(CVCPCache, AFileThatIsNoDatabaseReadsAsEmptyAndIsLeftAsItWas)
{
    const std::string path = CachesFolder() + "/corvapop.db";
    const std::string bytes = "these bytes are no SQLite database, but they are somebody's";
    // Overwrites the database made in SetUp, so each later call meets a file that SQLite cannot
    // open as a database.
    testsupport::TestRoots::WriteFile(path, bytes);
    CVCPDataManager::createDB();
    CVCPDataManager::insertHtmlToDB_fileData_imageName("x.html", "<p></p>", "a.png/");
    EXPECT_EQ("(none)", Page("x.html"));
    EXPECT_EQ(std::nullopt, CVCPDataManager::getImageData("x.html"));
    // The failed insert named this image. As no row was stored, the cleanup has no list to follow
    // and the file must survive.
    PlantImage("a.png");
    CVCPDataManager::managePreviousFileData({});
    CVCPDataManager::removeTableData("x.html");
    std::string after;
    ASSERT_TRUE(testsupport::TestRoots::ReadFile(path, &after));
    EXPECT_EQ(bytes, after);
    EXPECT_TRUE(Exists(ImagePath("a.png")));
}

} // namespace
