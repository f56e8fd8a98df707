#pragma once
// The data side of the event popups, all in the caches folder:
// - the event list of one screen location, fetched from the popup service;
// - the day rule over "corvapopinfo.plist", the events the player hid for the day;
// - the page cache "corvapop.db" (CVCPDatabase) of type-"0" events: each page's HTML,
//   its images rewritten to local "file://" addresses, and its image names, with the
//   image files in the folder "corvapop_images". A file name is a page's key and may
//   repeat: readers take the last row, deletions take every row. Image names come from
//   downloaded pages and are used only when they are one plain file name.
// The event list and the day rule run on the main thread; the cache's class operations
// run on any thread.

#include "sdk/notices/CVCorvaPopData.h"

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CVCPDataManager : public std::enable_shared_from_this<CVCPDataManager> {
  public:
    using Text = std::optional<std::string>;
    using Completion = std::function<void(const std::shared_ptr<CVCPDataManager>& manager)>;

    static constexpr const char* kPopupVersion = "1.6.3_r2";

    static std::shared_ptr<CVCPDataManager> init();

    // GETs "<url>?osType=ios&market=ios&gameCode=..&version=..&clientId=..&platform=.."
    // with the header "corvapop_version", then keeps in webViews_ the events of the
    // location that are not hidden today, last in the reply first, and cleans the page
    // cache up with the pages of every type-"0" event of the reply. A failed request or
    // an unreadable reply counts as no events. The completion runs on the main thread.
    void responseEventData_gameCode_clientId_platform_location_completion(const Text& url, const std::string& gameCode,
                                                                          const std::string& clientId,
                                                                          const std::string& platform,
                                                                          uint32_t location, Completion completion);

    const std::vector<CVCorvaPopData>& webViews_() const { return m_webViews; }
    void setWebViews_(std::vector<CVCorvaPopData> webViews) { m_webViews = std::move(webViews); }

    // False when the list holds the address with today's date.
    bool checkTodayShow(const std::string& url) const;
    // Today as "yyyyMMdd" in the device's time zone.
    std::string getTodayDate() const;
    // "corvapopinfo.plist" in the caches folder.
    std::string getLocalFilePath() const;
    // The list in the property list at the path; null when the file is missing,
    // unreadable or holds no list.
    Json::Value getLocalDictionaryData(const std::string& path) const;

    static void createDB();
    static void insertHtmlToDB_fileData_imageName(const std::string& fileName, const std::string& fileData,
                                                  const std::string& imageName);
    // The page of the last row of the name; absent when there is none.
    static Text getFileData(const std::string& fileName);
    // The last row's image-name list split at "/" without the piece after the final "/";
    // absent when there is no row.
    static std::optional<std::vector<std::string>> getImageData(const std::string& fileName);
    // Deletes every cached page whose name is not in the list, and its images. An empty
    // list stands for the one name "checkDB".
    static void managePreviousFileData(const std::vector<std::string>& fileNames);
    static void removePreviousFileData(const std::vector<std::string>& fileNames);
    // Deletes the image files of every name before a "/" of the list.
    static void removeImageFileData(const std::string& imageNames);
    static void removeTableData(const std::string& fileName);

    // The page at the address as text, read on the calling thread with the shared cookie
    // store and the synchronous transfer's time-out; absent when it cannot be read or is
    // not UTF-8.
    static Text readPageText(const std::string& url);
    // Caches the page at the address: downloads it, starts the download of each image
    // source, rewrites the sources to their local addresses and stores it. Blocks the
    // calling thread (never the main thread); a page that cannot be read stores nothing.
    static void saveHtmlToString(const std::string& url);
    // Starts the image's download on the platform's transfer thread; once it has arrived,
    // it is written atomically into the images folder (on the main thread). A failed or
    // empty download writes nothing.
    static void saveImageFromUrl(const std::string& url);
    // True when every image of the page loads from the images folder (also when the page
    // has none).
    static bool checkImage(const std::string& fileName);

    // "corvapop_images" in the caches folder.
    static std::string imagesFolder();
    // The file of an image name in the images folder; absent, with a debug line, for a
    // name that is not one plain file name.
    static Text imageFilePath(const std::string& imageName);
    // "file://" and the image's path, as the cached pages show it.
    static std::string localImageAddress(const std::string& imageName);
    // The text after the last "/" of an address: the key of a page, the name of an image.
    static std::string fileNameOf(const std::string& address);

  private:
    CVCPDataManager() = default;

    void TakeEventList(const std::optional<std::vector<uint8_t>>& body, uint32_t location);

    std::vector<CVCorvaPopData> m_webViews;
};
