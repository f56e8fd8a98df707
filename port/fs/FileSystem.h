#pragma once
// Folder and file-attribute calls on the local file system. Folders are created 0700.
// Contract: any thread; failures are reported by return values, never thrown.

#include <cstdint>
#include <string>

namespace port {

class FileSystem {
  public:
    // Creates one folder (0700); false when it could not be made (an existing one included).
    static bool CreateFolder(const std::string& path);
    // Creates a trusted folder path with every missing parent (0700); true when it exists after.
    static bool CreateFolders(const std::string& path);
    // Creates the folders of `relative` below `root` (0700), one component at a time;
    // false when a component exists as anything but a real folder (a link included).
    static bool CreateFoldersInside(const std::string& root, const std::string& relative);
    // Sets the modification (and access) time of a file, not following a link.
    static bool SetModificationTime(const std::string& path, int64_t secondsSinceEpoch);
    static bool GetModificationTime(const std::string& path, int64_t* secondsSinceEpoch);
    // True when `relative` below `folder` cannot lead out of it: the deepest of its folders
    // that exists (a link counts) resolves to `folder` or below it. `relative` holds plain
    // components only (no ".", ".." or empty ones), so the folders that do not exist lead
    // nowhere; under a missing `folder` nothing exists, and the answer is true.
    static bool IsInside(const std::string& folder, const std::string& relative);
    // Moves a file that cannot be used out of the way, to `path` + `suffix`, or with ".1",
    // ".2" ... appended when that name is taken: no earlier copy is ever replaced. The path
    // it now has, empty when it could not be moved.
    static std::string SetAside(const std::string& path, const std::string& suffix);
};

} // namespace port
