#pragma once
// Where the game's XML scripts and text tables come from: a downloaded copy under the save
// folder's "bin/" wins over the application bundle's (under "Game/Script/" in build variant
// 1, else at the bundle's root). Reads a located file whole and parses it with the line ends
// normalised.

#include <string>

class TiXmlDocument;

class ScriptFile {
  public:
    // The folder and the file name below it; false when neither copy exists.
    static bool Locate(const std::string& name, std::string* folder, std::string* file);
    // The bundle's copy only.
    static bool LocateInBundle(const std::string& name, std::string* folder, std::string* file);
    // False when the file is missing, empty or cannot be read.
    static bool Read(const std::string& folder, const std::string& file, std::string* text);
    // False when the text does not parse (the document holds the error).
    static bool Parse(const std::string& text, TiXmlDocument* document);
};
