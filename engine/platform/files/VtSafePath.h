#pragma once
// The one check for names from outside data (archives, downloads, tables) that become
// paths: relative components of letters, digits, '.', '_' and '-', joined by '/' only where
// the name may hold folders; no "." or "..", no empty component, nothing absolute. A
// refused name is logged and must be treated as missing.

#include <string>

class VtSafePath {
  public:
    // The name's form alone, without touching the file system or logging.
    static bool IsAcceptable(const char* name, bool allowFolders);
    // Joins folder and name when the name is acceptable and the folders of the joined path
    // that exist resolve inside the folder; otherwise logs "VtSafePath : ..." and returns
    // false. A name under folders that do not exist is joined: the file is simply missing.
    static bool Join(const char* folder, const char* name, bool allowFolders, std::string* path);
};
