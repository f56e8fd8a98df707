/*
 * Packs files into zip archives and unpacks archives into a folder through minizip, doing the
 * password cipher itself with VtZipCrypto. Packing runs CreateZipFile2, addFileToZip for each
 * file, then CloseZipFile2; unpacking runs UnzipOpenFile, UnzipFileTo, then UnzipCloseFile.
 * UnzipFileTo adds up the declared sizes, then takes the entries in turn: the name is checked, the
 * data goes to a temporary file, and a batch moves the finished files into place at the end. Both
 * directions share m_password, and closing either one clears it.
 */
#include "engine/ios/VtZipArchive.h"

#include "engine/ios/VtZipArchiveDelegate.h"
#include "engine/ios/VtZipCrypto.h"
#include "engine/ios/VtZipInflater.h"
#include "engine/platform/files/VtSafePath.h"
#include "engine/platform/system/VtDebug.h"
#include "port/core/Settings.h"
#include "port/fs/AtomicFile.h"
#include "port/fs/AtomicFileBatch.h"
#include "port/fs/FileSystem.h"

#include <algorithm>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unzip.h>
#include <vector>
#include <zip.h>
#include <zlib.h>

namespace {

constexpr long long kDefaultByteLimit = 512LL * 1024 * 1024;

bool ReadWholeFile(const char* path, std::vector<char>* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

zip_fileinfo EntryDate(const char* sourcePath)
{
    zip_fileinfo info{};
    int64_t seconds = 0;
    // Without a modification time the entry is still added, with an all-zero date.
    if (!port::FileSystem::GetModificationTime(sourcePath, &seconds))
        return info;
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    // std::tm counts years from 1900 and minizip takes the full year: 124 becomes 2024. Months
    // start at 0 in both, so they are copied as they are.
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    return info;
}

int64_t EntryTime(const tm_unz& date)
{
    std::tm local{};
    local.tm_sec = static_cast<int>(date.tm_sec);
    local.tm_min = static_cast<int>(date.tm_min);
    local.tm_hour = static_cast<int>(date.tm_hour);
    local.tm_mday = static_cast<int>(date.tm_mday);
    local.tm_mon = static_cast<int>(date.tm_mon);
    local.tm_year = static_cast<int>(date.tm_year) - 1900;
    // Zip dates are local time without a daylight-saving mark; -1 lets mktime work it out for that
    // date.
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

bool ReadEntryName(unzFile archive, unz_file_info64* info, std::string* name)
{
    // The first call learns the length of the name, the second fetches the name into a buffer of
    // that size plus a terminator.
    if (unzGetCurrentFileInfo64(archive, info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    std::vector<char> buffer(info->size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(archive, info, buffer.data(), static_cast<uLong>(buffer.size()), nullptr, 0, nullptr,
                                0) != UNZ_OK)
        return false;
    name->assign(buffer.data(), info->size_filename);
    return true;
}

std::string ParentOf(const std::string& relative)
{
    // "a/b/c.txt" gives "a/b"; a name without a slash gives "".
    const size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

bool DeflateRaw(const std::vector<char>& bytes, std::vector<uint8_t>* out)
{
    z_stream stream{};
    // Negative window bits make raw deflate data without the zlib header and trailer, the form a
    // zip entry holds.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // With room for the worst case, one deflate call can finish the stream; any result but
    // Z_STREAM_END therefore counts as failure.
    out->resize(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out->data();
    stream.avail_out = static_cast<uInt>(out->size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    // The real length has to be read before deflateEnd, which runs on failure too, to free the
    // stream.
    out->resize(stream.total_out);
    deflateEnd(&stream);
    return done;
}

// Enciphered entries are written raw: deflated and enciphered here, flagged as enciphered.
bool AddEnciphered(zipFile zip, const char* newName, const zip_fileinfo& info, const char* password,
                   const std::vector<char>& bytes)
{
    // Taken over the plain bytes, before deflating. Its top byte goes into the cipher header,
    // where unpacking compares it: 0x12345678 gives 0x12.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    std::vector<uint8_t> body;
    if (!DeflateRaw(bytes, &body))
        return false;
    VtZipCrypto crypto(password);
    uint8_t header[VtZipCrypto::kHeaderSize];
    // Header first, then body, with the same cipher object: CopyEnciphered deciphers them in that
    // order.
    crypto.MakeHeader(static_cast<uint8_t>(crc >> 24), header);
    crypto.Encrypt(body.data(), body.size());
    body.insert(body.begin(), header, header + VtZipCrypto::kHeaderSize);
    // The 1 after the level selects raw mode, so minizip stores the bytes untouched; the final 1
    // sets flag bit 0, which UnzipCurrentEntry reads as enciphered.
    if (zipOpenNewFileInZip4(zip, newName, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1,
                             -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 1) != ZIP_OK)
        return false;
    const bool written = zipWriteInFileInZip(zip, body.data(), static_cast<unsigned>(body.size())) == ZIP_OK;
    // In raw mode minizip can't know the plain size and CRC, so they are given here. The entry is
    // closed even after a failed write.
    const bool closed = zipCloseFileInZipRaw(zip, static_cast<uLong>(bytes.size()), crc) == ZIP_OK;
    return written && closed;
}

} // namespace

// What one UnzipFileTo has done so far.
struct VtZipArchive::Unpacking {
    // Finished files wait here until UnzipFileTo commits them.
    port::AtomicFileBatch files;
    // Every path the archive made so far, entries and their parent folders: true for a folder.
    std::map<std::string, bool> kinds;
};

// The directory values CopyEnciphered needs to test the password and the result. CopyPlain does
// without them, as minizip checks the CRC there.
struct VtZipArchive::EntryFacts {
    bool enciphered;
    uint32_t crc;
    uint64_t uncompressedSize;
    uint8_t checkByte;
};

VtZipArchive::VtZipArchive() = default;

VtZipArchive::~VtZipArchive()
{
    CloseZipFile2();
    UnzipCloseFile();
}

bool VtZipArchive::CreateZipFile2(const char* path)
{
    if (!path)
        return false;
    // An archive still open is completed before its handle is replaced.
    if (m_zipFile)
        zipClose(m_zipFile, nullptr);
    m_zipFile = zipOpen(path, APPEND_STATUS_CREATE);
    return m_zipFile != nullptr;
}

bool VtZipArchive::CreateZipFile2(const char* path, const char* password)
{
    // Null and "" both mean no password, which makes addFileToZip write plain entries.
    m_password = password ? password : "";
    return CreateZipFile2(path);
}

bool VtZipArchive::addFileToZip(const char* sourcePath, const char* newName)
{
    if (!m_zipFile || !sourcePath || !newName)
        return false;
    zip_fileinfo info = EntryDate(sourcePath);
    std::vector<char> bytes;
    if (!ReadWholeFile(sourcePath, &bytes))
        return false;
    if (!m_password.empty())
        return AddEnciphered(m_zipFile, newName, info, m_password.c_str(), bytes);
    if (zipOpenNewFileInZip(m_zipFile, newName, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION) != ZIP_OK)
        return false;
    // An empty file skips the write but still gets its entry.
    const bool written =
        bytes.empty() || zipWriteInFileInZip(m_zipFile, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK;
    const bool closed = zipCloseFileInZip(m_zipFile) == ZIP_OK;
    return written && closed;
}

bool VtZipArchive::CloseZipFile2()
{
    m_password.clear();
    // Closing with nothing open gives false here, while UnzipCloseFile gives true.
    if (!m_zipFile)
        return false;
    // zipClose writes the central directory, so the archive is complete only once this succeeds.
    const bool closed = zipClose(m_zipFile, nullptr) == ZIP_OK;
    m_zipFile = nullptr;
    return closed;
}

bool VtZipArchive::UnzipOpenFile(const char* path)
{
    if (!path)
        return false;
    if (m_unzFile)
        unzClose(m_unzFile);
    m_unzFile = unzOpen64(path);
    return m_unzFile != nullptr;
}

bool VtZipArchive::UnzipOpenFile(const char* path, const char* password)
{
    m_password = password ? password : "";
    return UnzipOpenFile(path);
}

bool VtZipArchive::UnzipFileTo(const char* targetFolder, bool overWrite)
{
    if (!m_unzFile || !targetFolder || !port::FileSystem::CreateFolders(targetFolder))
        return false;
    // The count and the limit hold for one UnzipFileTo call, across its entries.
    m_bytesWritten = 0;
    m_byteLimit = port::Settings::GetInt("zip_max_total_bytes", kDefaultByteLimit);
    // Runs before any entry is unpacked, so an archive that declares too much leaves no files
    // behind.
    if (!DeclaredSizeFits())
        return false;
    Unpacking unpacking;
    // The size pass moved minizip's current entry, so the walk has to start again from the first.
    int status = unzGoToFirstFile(m_unzFile);
    if (status != UNZ_OK)
        OutputErrorMessage("Failed");
    bool ok = true;
    while (ok && status == UNZ_OK) {
        ok = UnzipCurrentEntry(targetFolder, overWrite, unpacking);
        if (ok)
            status = unzGoToNextFile(m_unzFile);
    }
    // Reaching the end of the list is the one good way out of the loop; another status means the
    // directory could not be read further.
    if (ok && status != UNZ_END_OF_LIST_OF_FILE)
        VtDebug_Log("VtZipArchive : archive directory damaged, unpacking stopped");
    // Commits even after a failed entry: files finished before it are moved into place, while the
    // result still reports the failure.
    if (!unpacking.files.Commit()) {
        VtDebug_Log("VtZipArchive : [%s] files could not be moved into place", targetFolder);
        return false;
    }
    return ok && status == UNZ_END_OF_LIST_OF_FILE;
}

bool VtZipArchive::DeclaredSizeFits()
{
    // A negative limit counts as 0, which admits only entries declared empty.
    const uint64_t limit = m_byteLimit > 0 ? static_cast<uint64_t>(m_byteLimit) : 0;
    uint64_t declared = 0;
    for (int status = unzGoToFirstFile(m_unzFile); status == UNZ_OK; status = unzGoToNextFile(m_unzFile)) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_unzFile, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            break; // the unpacking reports the damage
        // Subtracting can't overflow as a sum could, because declared never exceeds limit. With a
        // limit of 100 and 60 declared, an entry of 50 is refused since 50 > 40.
        if (info.uncompressed_size > limit - declared) {
            VtDebug_Log("VtZipArchive : archive declares more than its budget and exceeds %lld bytes",
                        static_cast<long long>(m_byteLimit));
            return false;
        }
        declared += info.uncompressed_size;
    }
    return true;
}

bool VtZipArchive::UnzipCurrentEntry(const std::string& target, bool overWrite, Unpacking& unpacking)
{
    unz_file_info64 info{};
    std::string name;
    if (!ReadEntryName(m_unzFile, &info, &name)) {
        OutputErrorMessage("Error occurs while getting file info");
        return false;
    }
    // Done before the folder test and the path checks, so they see one separator: "a\b\" is the
    // folder "a/b".
    for (char& c : name)
        if (c == '\\')
            c = '/';
    const bool isFolder = !name.empty() && name.back() == '/';
    if (isFolder)
        name.pop_back();
    std::string path;
    const std::string folder = isFolder ? name : ParentOf(name);
    // The name is judged before a folder is made or the disk is consulted for it.
    if (!VtSafePath::IsAcceptable(name.c_str(), true)) {
        VtDebug_Log("VtZipArchive : refused entry [%s]", name.c_str());
        return false;
    }
    // Has to come before the folders are created, as it compares the entry with what is on disk
    // already.
    if (!CheckKind(name, target + "/" + name, isFolder, unpacking))
        return false;
    // For a folder entry this creates the folder itself, so nothing remains to be done after it.
    // The path used for writing comes from Join.
    if (!port::FileSystem::CreateFoldersInside(target, folder) ||
        !VtSafePath::Join(target.c_str(), name.c_str(), true, &path)) {
        VtDebug_Log("VtZipArchive : refused entry [%s]", name.c_str());
        return false;
    }
    if (isFolder)
        return true;
    std::error_code error;
    // symlink_status looks at a link itself, so a link with a missing target also counts as
    // existing.
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, error));
    // A declined overwrite returns true: the entry is skipped and unpacking goes on.
    if (exists && !overWrite && !OverWrite(path.c_str()))
        return true;
    // With flag bit 3 set, the CRC follows the data and was unknown when the cipher header was
    // made, so the high byte of the DOS time is the check value. A dosDate of 0x58A17B20 gives
    // 0x7B; without the bit, a CRC of 0x12345678 gives 0x12.
    const EntryFacts entry{(info.flag & 1u) != 0, static_cast<uint32_t>(info.crc), info.uncompressed_size,
                           static_cast<uint8_t>((info.flag & 8u) ? (info.dosDate >> 8) : (info.crc >> 24))};
    return CopyCurrentEntryTo(path, entry, EntryTime(info.tmu_date), unpacking.files);
}

bool VtZipArchive::CheckKind(const std::string& name, const std::string& path, bool isFolder, Unpacking& unpacking)
{
    const char* clash = nullptr;
    // Walks the parents of the name: "a/b/c.txt" enters "a" and "a/b" as folders. emplace keeps an
    // existing entry, so a false value means that path came earlier as a file.
    for (size_t slash = name.find('/'); !clash && slash != std::string::npos; slash = name.find('/', slash + 1)) {
        const auto parent = unpacking.kinds.emplace(name.substr(0, slash), true).first;
        if (!parent->second)
            clash = "a file of the archive is also a folder";
    }
    // Meeting the same name again with the same kind is no clash; only a change between file and
    // folder is.
    const auto made = unpacking.kinds.emplace(name, isFolder);
    std::error_code error;
    const std::filesystem::file_status onDisk = std::filesystem::symlink_status(path, error);
    if (!clash && !made.second && made.first->second != isFolder)
        clash = isFolder ? "a file of the archive has this name" : "a folder of the archive has this name";
    if (!clash && !isFolder && std::filesystem::is_directory(onDisk))
        clash = "a folder has this name";
    // Links are not followed here, so a folder entry is refused where a link has its name, even a
    // link to a folder.
    if (!clash && isFolder && std::filesystem::exists(onDisk) && !std::filesystem::is_directory(onDisk))
        clash = "a file has this name";
    if (!clash)
        return true;
    VtDebug_Log("VtZipArchive : entry [%s] refused, %s", name.c_str(), clash);
    return false;
}

bool VtZipArchive::CopyCurrentEntryTo(const std::string& path, const EntryFacts& entry, int64_t time,
                                      port::AtomicFileBatch& files)
{
    // The data goes to a temporary file, so a file already at the path keeps its content while the
    // entry is copied.
    port::AtomicFile file(path);
    if (!file.Open()) {
        VtDebug_Log("VtZipArchive : [%s] cannot be created", path.c_str());
        return false;
    }
    const bool copied = entry.enciphered ? CopyEnciphered(path, entry, &file) : CopyPlain(path, &file);
    if (!copied) {
        file.Discard();
        return false;
    }
    // Set on the temporary file, before the batch takes it over. A failure is logged and the file
    // is kept.
    if (!port::FileSystem::SetModificationTime(file.TemporaryPath(), time))
        VtDebug_Log("Failed to set attributes");
    return file.CommitInto(files);
}

bool VtZipArchive::CopyPlain(const std::string& path, port::AtomicFile* file)
{
    if (unzOpenCurrentFile(m_unzFile) != UNZ_OK) {
        OutputErrorMessage("Error occurs");
        VtDebug_Log("VtZipArchive : [%s] cannot be opened", path.c_str());
        return false;
    }
    bool ok = true;
    char piece[VtZipInflater::kPieceSize];
    // Starting at 1 lets the loop begin; a read of 0 is the end of the entry and a negative one an
    // error.
    for (int read = 1; ok && read > 0;) {
        read = unzReadCurrentFile(m_unzFile, piece, sizeof piece);
        if (read < 0) {
            OutputErrorMessage("Failed to reading zip file");
            VtDebug_Log("VtZipArchive : [%s] damaged entry", path.c_str());
            ok = false;
        } else {
            ok = Emit(path, piece, static_cast<size_t>(read), file);
        }
    }
    // minizip compares the CRC when a fully read entry is closed, so the result of closing decides
    // whether the data is good.
    const int closed = unzCloseCurrentFile(m_unzFile);
    if (ok && closed != UNZ_OK)
        VtDebug_Log("VtZipArchive : [%s] fails its CRC check", path.c_str());
    return ok && closed == UNZ_OK;
}

bool VtZipArchive::CopyEnciphered(const std::string& path, const EntryFacts& entry, port::AtomicFile* file)
{
    int method = 0;
    int level = 0;
    // The final 1 opens the entry raw, so reads return the bytes still enciphered and deflated.
    // Only stored (0) and deflated entries can be handled.
    if (m_password.empty() || unzOpenCurrentFile2(m_unzFile, &method, &level, 1) != UNZ_OK ||
        (method != 0 && method != Z_DEFLATED)) {
        OutputErrorMessage("Error occurs");
        VtDebug_Log("VtZipArchive : [%s] cannot be opened", path.c_str());
        unzCloseCurrentFile(m_unzFile);
        return false;
    }
    VtZipCrypto crypto(m_password.c_str());
    VtZipInflater body(method == Z_DEFLATED);
    uint8_t header[VtZipCrypto::kHeaderSize];
    bool ok = unzReadCurrentFile(m_unzFile, header, sizeof header) == static_cast<int>(sizeof header);
    // Deciphering the header comes before the body to follow the order of writing.
    crypto.Decrypt(header, sizeof header);
    // One byte can match by chance under a wrong password; the CRC and size test after the loop
    // catches that case.
    if (!ok || header[VtZipCrypto::kHeaderSize - 1] != entry.checkByte) {
        OutputErrorMessage("Error occurs");
        VtDebug_Log("VtZipArchive : [%s] wrong password", path.c_str());
        ok = false;
    }
    uint8_t piece[VtZipInflater::kPieceSize];
    // Ends when the inflater has its whole stream or the entry has no more bytes.
    for (int read = 1; ok && read > 0 && !body.Finished();) {
        read = unzReadCurrentFile(m_unzFile, piece, sizeof piece);
        crypto.Decrypt(piece, read > 0 ? static_cast<size_t>(read) : 0);
        ok = read >= 0 && body.Feed(piece, static_cast<size_t>(std::max(read, 0)),
                                    [&](const uint8_t* out, size_t n) { return Emit(path, out, n, file); });
    }
    // Raw reading gets no CRC check from minizip, so the result of closing says nothing about the
    // data and Matches has to judge it.
    unzCloseCurrentFile(m_unzFile);
    if (ok && !body.Matches(entry.crc, entry.uncompressedSize)) {
        OutputErrorMessage("Failed to reading zip file");
        VtDebug_Log("VtZipArchive : [%s] fails its CRC check", path.c_str());
        ok = false;
    }
    return ok;
}

bool VtZipArchive::Emit(const std::string& path, const void* bytes, size_t length, port::AtomicFile* file)
{
    // Counts the bytes really produced, whatever sizes the directory declared. Adding before
    // writing means the piece that passes the limit is not written; reaching it exactly is
    // allowed.
    m_bytesWritten += static_cast<int64_t>(length);
    if (m_bytesWritten > m_byteLimit) {
        VtDebug_Log("VtZipArchive : archive exceeds %lld bytes", static_cast<long long>(m_byteLimit));
        return false;
    }
    if (!file->Write(bytes, length)) {
        VtDebug_Log("VtZipArchive : [%s] write failed", path.c_str());
        return false;
    }
    return true;
}

bool VtZipArchive::UnzipCloseFile()
{
    // Cleared even when no archive is open.
    m_password.clear();
    if (!m_unzFile)
        return true;
    const bool closed = unzClose(m_unzFile) == UNZ_OK;
    m_unzFile = nullptr;
    return closed;
}

void VtZipArchive::OutputErrorMessage(const char* text)
{
    if (m_delegate)
        m_delegate->ErrorMessage(text);
}

bool VtZipArchive::OverWrite(const char* path)
{
    // Without a delegate the answer is yes, so existing files are replaced even when UnzipFileTo
    // was called with overWrite false.
    return m_delegate ? m_delegate->OverWriteOperation(path) : true;
}

int64_t VtZipArchive::Date1980()
{
    std::tm local{};
    // Years count from 1900 and the month stays 0, which makes this local midnight on 1 January
    // 1980, the earliest date a zip entry can hold.
    local.tm_year = 80;
    local.tm_mday = 1;
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}
