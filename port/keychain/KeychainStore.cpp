/*
 * Stores each value in a file of its own, named from the hex of its service and account, with a
 * header that lets a damaged file be recognised. Read, Write and Delete check their names and then
 * take one process-wide mutex, as List does once it has a result vector; the helpers run with that
 * mutex held and must not lock it again. Write encodes the value, prepares the folder and hands
 * the bytes to AtomicFile, while Read goes the other way and renames a file that fails to decode.
 * List goes by file names alone and opens no item, so a listed item may still turn out unreadable.
 */
#include "port/keychain/KeychainStore.h"

#include "port/core/Paths.h"
#include "port/core/PlatformLog.h"
#include "port/fs/AtomicFile.h"
#include "port/fs/FileSystem.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace port {
namespace {

constexpr mode_t kFolderMode = 0700;
constexpr const char* kItemSuffix = ".item";
constexpr char kNameSeparator = '-';
constexpr char kMagic[4] = {'G', 'F', 'K', 'C'};
// 4 magic bytes and 4 length bytes: 8.
constexpr size_t kHeaderSize = sizeof kMagic + 4;
constexpr const char* kCorruptSuffix = ".corrupt";
// Longer files are not ours: reading stops there and the item counts as corrupt.
constexpr size_t kMaxFileSize = kHeaderSize + KeychainStore::kMaxValueLength;

std::mutex& StoreMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Magic, the value's length (32-bit little-endian), the value.
std::string Encode(const std::string& value)
{
    // The size is passed because kMagic has no terminating zero.
    std::string bytes(kMagic, sizeof kMagic);
    // Nothing is cut off by the cast, as Write refuses values above 64 KiB before it gets here.
    const uint32_t length = static_cast<uint32_t>(value.size());
    // Low byte first whatever the machine's own order: a length of 300 (0x12C) becomes 2C 01 00
    // 00.
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((length >> shift) & 0xFF);
    return bytes + value;
}

// The stored length must equal the number of bytes after the header, so a file that was cut short
// or has grown fails. `value` changes only on success.
bool Decode(const std::string& bytes, std::string* value)
{
    if (bytes.size() < kHeaderSize || bytes.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0)
        return false;
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[sizeof kMagic + i])) << (8 * i);
    if (length != bytes.size() - kHeaderSize)
        return false;
    value->assign(bytes, kHeaderSize, length);
    return true;
}

// The new name no longer ends in ".item", so List skips the file and the next Read finds nothing.
// A file moved aside earlier under the same name is replaced. Only the hex name is logged.
void MoveAside(const std::string& path)
{
    const std::string aside = path + kCorruptSuffix;
    const bool moved = rename(path.c_str(), aside.c_str()) == 0;
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::string line = "KeychainStore : [" + name + "] does not parse, " +
                             (moved ? "moved aside" : "could not be moved aside") + "; the item is empty";
    PlatformLog::Write(line.c_str());
}

// The result holds neither "/" nor "-", so names with such characters fit one file name and the
// separator stays unambiguous: "a-b" becomes "612d62".
std::string Hex(const std::string& text)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 2);
    // Unsigned, since a negative char would index before the digit table.
    for (unsigned char c : text) {
        out += kDigits[c >> 4];
        out += kDigits[c & 0x0F];
    }
    return out;
}

// Takes lower case only, as Hex writes it, so two spellings of a file name cannot stand for the
// same item.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// An empty input gives an empty text and succeeds. After a failure `text` may hold the part
// decoded so far.
bool Unhex(const std::string& hex, std::string* text)
{
    if (hex.size() % 2 != 0)
        return false;
    text->clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = HexDigit(hex[i]);
        int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        *text += static_cast<char>(high * 16 + low);
    }
    return true;
}

// At 60 bytes each, a file name has at most 120 + 1 + 120 + 5 = 246 characters, and 254 with
// ".corrupt", still within the usual limit of 255.
bool IsValidName(const std::string& name)
{
    return !name.empty() && name.size() <= KeychainStore::kMaxNameLength;
}

std::string ItemPath(const std::string& service, const std::string& account)
{
    return KeychainStore::Folder() + "/" + Hex(service) + kNameSeparator + Hex(account) + kItemSuffix;
}

// Parses "<hex service>-<hex account>.item".
bool ParseItemName(const std::string& fileName, KeychainStore::Item* item)
{
    const std::string suffix = kItemSuffix;
    // Also turns away a file named just ".item", which would leave an empty stem.
    if (fileName.size() <= suffix.size() ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    std::string stem = fileName.substr(0, fileName.size() - suffix.size());
    // Hex has no "-", so the first one is the separator; a second would land in the account part
    // and fail in Unhex.
    size_t separator = stem.find(kNameSeparator);
    if (separator == std::string::npos)
        return false;
    return Unhex(stem.substr(0, separator), &item->service) && Unhex(stem.substr(separator + 1), &item->account);
}

// Creates the home and the store folder as needed; the store folder is always 0700.
bool EnsureFolder()
{
    std::string folder = KeychainStore::Folder();
    if (!FileSystem::CreateFolders(folder))
        return false;
    struct stat info; // a link in place of the folder is refused, not followed
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    // chmod runs only when the mode differs; if it fails, Write reports kIoError and stores
    // nothing.
    return (info.st_mode & 0777) == kFolderMode || chmod(folder.c_str(), kFolderMode) == 0;
}

KeychainStore::Status ReadFile(const std::string& path, std::string* bytes)
{
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return errno == ENOENT ? KeychainStore::kItemNotFound : KeychainStore::kIoError;
    bytes->clear();
    char chunk[512];
    ssize_t n;
    // The size is tested before each read, so at most one chunk beyond kMaxFileSize is held in
    // memory.
    while (bytes->size() <= kMaxFileSize && (n = read(fd, chunk, sizeof chunk)) != 0) {
        // A signal interrupted the read before it gave data; it is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            return KeychainStore::kIoError;
        }
        bytes->append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    return KeychainStore::kSuccess;
}

} // namespace

std::string KeychainStore::Folder()
{
    return Paths::Home() + "/keychain";
}

KeychainStore::Status KeychainStore::Read(const std::string& service, const std::string& account, std::string* value)
{
    if (!IsValidName(service) || !IsValidName(account) || !value)
        return kBadParameter;
    std::lock_guard<std::mutex> lock(StoreMutex());
    const std::string path = ItemPath(service, account);
    std::string bytes;
    const Status status = ReadFile(path, &bytes);
    if (status != kSuccess)
        return status;
    if (!Decode(bytes, value)) {
        // Decode leaves `value` as the caller passed it, so it is emptied here. The earlier
        // returns do not touch it.
        value->clear();
        MoveAside(path);
        return kItemNotFound;
    }
    return kSuccess;
}

KeychainStore::Status KeychainStore::Write(const std::string& service, const std::string& account,
                                           const std::string& value)
{
    if (!IsValidName(service) || !IsValidName(account) || value.size() > kMaxValueLength)
        return kBadParameter;
    std::lock_guard<std::mutex> lock(StoreMutex());
    const std::string bytes = Encode(value);
    // The folder comes first because the item file is created inside it.
    if (!EnsureFolder() || !AtomicFile::WriteWhole(ItemPath(service, account), bytes.data(), bytes.size()))
        return kIoError;
    return kSuccess;
}

KeychainStore::Status KeychainStore::Delete(const std::string& service, const std::string& account)
{
    if (!IsValidName(service) || !IsValidName(account))
        return kBadParameter;
    std::lock_guard<std::mutex> lock(StoreMutex());
    if (unlink(ItemPath(service, account).c_str()) == 0)
        return kSuccess;
    return errno == ENOENT ? kItemNotFound : kIoError;
}

KeychainStore::Status KeychainStore::List(const std::string* service, std::vector<Item>* items)
{
    if (!items)
        return kBadParameter;
    items->clear();
    std::lock_guard<std::mutex> lock(StoreMutex());
    // Closes the folder on every way out of the function.
    std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(Folder().c_str()), closedir);
    if (!folder)
        return errno == ENOENT ? kItemNotFound : kIoError;
    while (const dirent* entry = readdir(folder.get())) {
        Item item;
        // Skips ".", ".." and files moved aside, none of which parse. Items come in the order
        // readdir gives, which is not sorted.
        if (ParseItemName(entry->d_name, &item) && (!service || item.service == *service))
            items->push_back(item);
    }
    return items->empty() ? kItemNotFound : kSuccess;
}

} // namespace port
