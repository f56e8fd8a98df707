/*
 * Fetches the popup event list, filters it by screen location and day, and keeps event pages with
 * their images on disk. A reply runs from
 * responseEventData_gameCode_clientId_platform_location_completion through TakeEventList into
 * m_webViews, and the same pass tells managePreviousFileData which cached pages are still in use.
 * Pages enter the cache through saveHtmlToString, which stores the page's row while its images may
 * still be arriving, so a stored page can lack pictures until checkImage returns true.
 */
#include "sdk/notices/CVCPDataManager.h"

#include "engine/platform/files/VtSafePath.h"
#include "port/core/Clock.h"
#include "port/core/DeviceInfo.h"
#include "port/core/Paths.h"
#include "port/fs/AtomicFile.h"
#include "port/fs/FileSystem.h"
#include "port/net/HttpClient.h"
#include "port/net/HttpEvent.h"
#include "port/net/HttpRequest.h"
#include "port/plist/PropertyList.h"
#include "port/ui/views/Image.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVRequest.h"
#include "sdk/core/net/CVURLConnection.h"
#include "sdk/notices/CVCPDatabase.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fills the in-use list when no page is in use; a page cached under this very name would survive
// the clean-up.
constexpr const char* kPlaceholderName = "checkDB";
// Matched as exact text, so only a tag whose first attribute is a double-quoted src counts as an
// image.
constexpr const char* kImageSourceMarker = "<img src=\"";
// The platform's default time-out of a plain download.
constexpr double kImageTimeOutSeconds = 60;

// A query value keeps its bytes, except those that would end or change the query.
std::string QueryValue(const std::string& value)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        // "%" is escaped too, so a value that already holds "%20" travels as "%2520" and is read
        // back unchanged.
        if (c == '&' || c == '#' || c == '%' || c == '+' || c == ' ') {
            out.push_back('%');
            // The high half of the byte comes first: "&" is 0x26, giving 2 and then 6, so "a b&c"
            // becomes "a%20b%26c".
            out.push_back(kDigits[c >> 4]);
            out.push_back(kDigits[c & 0x0F]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// The base must not carry a query of its own, because "?" is added without looking.
std::string EventListAddress(const std::string& base, const std::string& gameCode, const std::string& clientId,
                             const std::string& platform)
{
    return base + "?osType=ios&market=ios&gameCode=" + QueryValue(gameCode) +
           "&version=" + QueryValue(port::DeviceInfo::AppShortVersion()) + "&clientId=" + QueryValue(clientId) +
           "&platform=" + QueryValue(platform);
}

// The reply's "webView" / "webViews" list; empty for anything else.
Json::Value EventArray(const std::optional<std::vector<uint8_t>>& body)
{
    if (!body)
        return Json::Value(Json::arrayValue);
    const std::string text(body->begin(), body->end());
    // Text that is not UTF-8 is not parsed; it becomes a null value, which the next test treats as
    // a reply without events.
    const Json::Value reply = Custom::isUTF8(text) ? Custom::jsonObject(text) : Json::Value();
    // The tests go from the outside in, because JsonCpp's lookup by key is an error on a value
    // that is neither an object nor null. A reply such as "[1]" has to stop at the first test.
    if (!reply.isObject() || !reply["webView"].isObject() || !reply["webView"]["webViews"].isArray())
        return Json::Value(Json::arrayValue);
    return reply["webView"]["webViews"];
}

// The entry must be an object, which the caller checks first.
CVCorvaPopData EventOf(const Json::Value& entry)
{
    CVCorvaPopData event;
    event.webViewLoc = Custom::intValue(entry["webViewLoc"]);
    event.priority = Custom::intValue(entry["priority"]);
    event.todayFlag = CVJson::MemberText(entry, "todayEnableFlag").value_or("");
    event.fileUrl = CVJson::MemberText(entry, "fileUrl").value_or("");
    event.link = CVJson::MemberText(entry, "link").value_or("");
    event.webViewTypeCd = CVJson::MemberText(entry, "webViewTypeCd").value_or("");
    event.seq = Custom::intValue(entry["seq"]);
    return event;
}

// An event without a type code has an empty one and so does not count as a cached page.
bool IsWebPage(const CVCorvaPopData& event)
{
    return event.webViewTypeCd == "0";
}

// The pieces before each "/" of an image-name list.
std::vector<std::string> ImageNames(const std::string& list)
{
    std::vector<std::string> names;
    // What follows the last "/" is dropped, so a list has to end in one: "a.png/b.png/" gives both
    // names, "a.png/b.png" only the first.
    size_t start = 0;
    for (size_t slash = list.find('/'); slash != std::string::npos; slash = list.find('/', start)) {
        names.push_back(list.substr(start, slash - start));
        start = slash + 1;
    }
    return names;
}

bool IsRegularFile(const std::string& path)
{
    // lstat does not follow symbolic links, so a link is neither deleted nor accepted as a cached
    // image.
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

// The constructor is private, so outside callers get a manager here, already under the shared
// ownership that shared_from_this needs.
std::shared_ptr<CVCPDataManager> CVCPDataManager::init()
{
    return std::shared_ptr<CVCPDataManager>(new CVCPDataManager());
}

void CVCPDataManager::responseEventData_gameCode_clientId_platform_location_completion(
    const Text& url, const std::string& gameCode, const std::string& clientId, const std::string& platform,
    uint32_t location, Completion completion)
{
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl_method(
        url ? Text(EventListAddress(*url, gameCode, clientId, platform)) : std::nullopt, std::string("GET"));
    if (request)
        request->setHeaders({{"corvapop_version", kPopupVersion}});
    std::shared_ptr<CVURLConnection> connection = CVURLConnection::initWithRequest(request);
    // The callback holds the manager, so it stays alive for the reply even if the caller lets go
    // of it. The list is filled before the completion runs, which can therefore read webViews_ at
    // once.
    std::shared_ptr<CVCPDataManager> self = shared_from_this();
    connection->setEvent(
        [self, location, completion](const std::optional<std::vector<uint8_t>>& body, const Json::Value&, int) {
            self->TakeEventList(body, location);
            if (completion)
                completion(self);
        });
}

// Replaces the event list and trims the page cache in one pass. The names in use are gathered from
// all locations, because the cache is shared between them; taking only those of the asked location
// would delete the pages of other screens.
void CVCPDataManager::TakeEventList(const std::optional<std::vector<uint8_t>>& body, uint32_t location)
{
    const Json::Value events = EventArray(body);
    m_webViews.clear();
    std::vector<std::string> pagesInUse;
    // The index is unsigned, so it is tested before it is lowered: with three entries the body
    // sees 2, 1 and 0, then stops.
    for (Json::ArrayIndex i = events.size(); i-- > 0;) {
        if (!events[i].isObject())
            continue;
        const CVCorvaPopData event = EventOf(events[i]);
        if (IsWebPage(event))
            pagesInUse.push_back(fileNameOf(event.fileUrl));
        // The location is compared first, so the property list is read only for events that match.
        // The cast turns a negative location into a large number: -1 matches only 4294967295.
        if (static_cast<uint32_t>(event.webViewLoc) == location && checkTodayShow(event.fileUrl))
            m_webViews.push_back(event);
    }
    managePreviousFileData(pagesInUse);
}

// Reads the file anew on each call, so a changed list counts at once. An entry with an earlier
// day's date hides nothing, so old entries need not be removed for the rule to work.
bool CVCPDataManager::checkTodayShow(const std::string& url) const
{
    const Json::Value list = getLocalDictionaryData(getLocalFilePath());
    const std::string today = getTodayDate();
    // A null list has no elements, so a missing or unreadable file hides no event.
    for (const Json::Value& entry : list) {
        if (entry.isObject() && entry["url"].isString() && entry["url"].asString() == url && entry["date"].isString() &&
            entry["date"].asString() == today)
            return false;
    }
    return true;
}

std::string CVCPDataManager::getTodayDate() const
{
    return Custom::getStringfromDate(port::Clock::RealTime());
}

std::string CVCPDataManager::getLocalFilePath() const
{
    return port::Paths::Caches() + "/corvapopinfo.plist";
}

Json::Value CVCPDataManager::getLocalDictionaryData(const std::string& path) const
{
    std::optional<Json::Value> list = port::PropertyList::ReadFile(path);
    return list && list->isArray() ? *list : Json::Value();
}

// Has to run before the first insert or read, since no other statement creates the table; an
// existing table is left as it is. The filename column has no unique key, and the growing _id
// tells which row of a name is newest.
void CVCPDataManager::createDB()
{
    CVCPDatabase::execute("CREATE TABLE IF NOT EXISTS tb_webview (_id INTEGER PRIMARY KEY autoincrement, filename "
                          "TEXT, filedata TEXT, imagename TEXT);",
                          {});
}

// The written columns have no unique key, so REPLACE meets no conflict: storing a page again adds
// a row, and the older rows stay until removeTableData.
void CVCPDataManager::insertHtmlToDB_fileData_imageName(const std::string& fileName, const std::string& fileData,
                                                        const std::string& imageName)
{
    CVCPDatabase::execute("INSERT OR REPLACE INTO tb_webview (filename, filedata, imagename) VALUES (?,?,?);",
                          {fileName, fileData, imageName});
}

// An absent result can mean no row, a NULL text or a failed query; the caller cannot tell them
// apart.
CVCPDataManager::Text CVCPDataManager::getFileData(const std::string& fileName)
{
    const std::vector<Text> pages =
        CVCPDatabase::column("SELECT filedata FROM tb_webview WHERE filename=? ORDER BY _id", {fileName});
    return pages.empty() ? std::nullopt : pages.back();
}

std::optional<std::vector<std::string>> CVCPDataManager::getImageData(const std::string& fileName)
{
    const std::vector<Text> lists =
        CVCPDatabase::column("SELECT imagename FROM tb_webview WHERE filename=? ORDER BY _id", {fileName});
    // A row with an empty name list passes this test and gives an empty vector, which differs from
    // an absent one.
    if (lists.empty() || !lists.back())
        return std::nullopt;
    return ImageNames(*lists.back());
}

void CVCPDataManager::managePreviousFileData(const std::vector<std::string>& fileNames)
{
    std::vector<std::string> inUse = fileNames;
    if (inUse.empty())
        inUse.push_back(kPlaceholderName);
    std::vector<std::string> stale;
    // A failed query gives no names, so nothing is deleted when the database cannot be read.
    for (const Text& name : CVCPDatabase::column("SELECT DISTINCT filename FROM tb_webview", {})) {
        if (name && std::find(inUse.begin(), inUse.end(), *name) == inUse.end())
            stale.push_back(*name);
    }
    if (!stale.empty())
        removePreviousFileData(stale);
}

void CVCPDataManager::removePreviousFileData(const std::vector<std::string>& fileNames)
{
    for (const std::string& name : fileNames) {
        // The image names are read before the rows go, because the rows are their only record; in
        // the other order the files would stay behind. Each row of the name is visited, as older
        // copies may list other images.
        for (const Text& images : CVCPDatabase::column("SELECT imagename FROM tb_webview WHERE filename=?", {name}))
            if (images)
                removeImageFileData(*images);
        removeTableData(name);
    }
}

void CVCPDataManager::removeImageFileData(const std::string& imageNames)
{
    for (const std::string& name : ImageNames(imageNames)) {
        const Text path = imageFilePath(name);
        // An image that never arrived, or that an earlier entry already removed, is simply passed
        // over.
        if (path && IsRegularFile(*path))
            unlink(path->c_str());
    }
}

void CVCPDataManager::removeTableData(const std::string& fileName)
{
    CVCPDatabase::execute("DELETE FROM tb_webview WHERE filename=?", {fileName});
}

CVCPDataManager::Text CVCPDataManager::readPageText(const std::string& url)
{
    port::HttpRequest request;
    request.url = url;
    request.useCookies = true;
    const port::HttpResult result = port::HttpClient::RunSync(request);
    if (result.errorCode != 0 || !Custom::isUTF8(result.body))
        return std::nullopt;
    return result.body;
}

void CVCPDataManager::saveHtmlToString(const std::string& url)
{
    Text read = readPageText(url);
    if (!read)
        return;
    std::string& page = *read;
    // Taken before the page is changed, so the list holds the original addresses, which both the
    // downloads and the replacements need.
    const std::vector<std::string> sources = Custom::matchesAfterMarker(page, kImageSourceMarker);
    std::string imageNames;
    for (const std::string& source : sources) {
        // Only starts the transfer; nothing below waits for the image or learns whether it
        // arrived.
        saveImageFromUrl(source);
        // The "/" follows the last name as well, in the form ImageNames expects. A repeated source
        // is listed again.
        imageNames += fileNameOf(source) + "/";
    }
    std::vector<std::string> rewritten;
    for (const std::string& source : sources) {
        // A repeated source is already local; rewriting it again would nest the address.
        if (std::find(rewritten.begin(), rewritten.end(), source) != rewritten.end())
            continue;
        rewritten.push_back(source);
        // Replaces the address wherever it occurs in the page, not just in image tags, so a link
        // to the same picture becomes local too.
        if (Custom::isContained(page, source))
            ReplaceAll(page, source, localImageAddress(fileNameOf(source)));
    }
    insertHtmlToDB_fileData_imageName(fileNameOf(url), page, imageNames);
}

void CVCPDataManager::saveImageFromUrl(const std::string& url)
{
    // Checked before the request is made, so a refused name costs no download.
    const Text path = imageFilePath(fileNameOf(url));
    if (!path)
        return;
    port::HttpRequest request;
    request.url = url;
    request.useCookies = true;
    request.timeoutSeconds = kImageTimeOutSeconds;
    // The bytes arrive over several calls after this method has returned, so the handler shares
    // the buffer and owns copies of the folder and target.
    auto bytes = std::make_shared<std::string>();
    port::HttpClient::Start(request, [bytes, folder = imagesFolder(), target = *path](const port::HttpEvent& event) {
        if (event.kind == port::HttpEvent::Kind::Data) {
            *bytes += event.bytes;
        } else if (event.kind == port::HttpEvent::Kind::Finished && !bytes->empty()) {
            // The platform may empty the caches folder, so the images folder is made again before
            // each write.
            port::FileSystem::CreateFolders(folder);
            port::AtomicFile::WriteWhole(target, bytes->data(), bytes->size());
        }
    });
}

bool CVCPDataManager::checkImage(const std::string& fileName)
{
    const std::optional<std::vector<std::string>> names = getImageData(fileName);
    // A name without a row also passes, so true does not prove that the page is cached;
    // getFileData answers that.
    if (!names)
        return true;
    for (const std::string& name : *names) {
        // The file tests come before the costlier decoding, which then turns away a file that
        // exists but is no picture, such as an error page saved under an image's name.
        const Text path = imageFilePath(name);
        if (!path || !IsRegularFile(*path) || !port::ui::Image::FromFile(*path))
            return false;
    }
    return true;
}

std::string CVCPDataManager::imagesFolder()
{
    return port::Paths::Caches() + "/corvapop_images";
}

CVCPDataManager::Text CVCPDataManager::imageFilePath(const std::string& imageName)
{
    // Saving, deleting and checking images all get their path here, so this one test covers the
    // three; a new user of image files should come through it too.
    if (!VtSafePath::IsAcceptable(imageName.c_str(), false)) {
        CVDebugLog("CVCPDataManager", __LINE__, "image name refused : [" + imageName + "]");
        return std::nullopt;
    }
    return imagesFolder() + "/" + imageName;
}

// Must name the same folder and file as imageFilePath, or the rewritten pages would point to where
// no image is written.
std::string CVCPDataManager::localImageAddress(const std::string& imageName)
{
    return "file://" + imagesFolder() + "/" + imageName;
}

// "events/a.html" gives "a.html", a text without "/" comes back whole, and "events/" gives an
// empty name. A query stays part of the name, as in "a.png?v=2".
std::string CVCPDataManager::fileNameOf(const std::string& address)
{
    const size_t slash = address.rfind('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}
