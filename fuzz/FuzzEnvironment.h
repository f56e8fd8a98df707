#pragma once
// What a fuzz target runs in: a temporary bundle and home (removed at exit) with the player
// record started, and a silent log so that millions of refused inputs cost no output
// (GLIMMERFOLK_FUZZ_LOG=1 in the environment keeps it, to see why an input was refused).
// One per process, made on first use.

#include <cstddef>
#include <cstdint>
#include <string>

class TiXmlDocument;

class FuzzEnvironment {
  public:
    static FuzzEnvironment& Get();

    const std::string& Bundle() const { return m_bundle; }
    // The player's save folder (Library/Caches/glimmerfolk).
    std::string SaveFolder() const;
    std::string Documents() const;
    // The offscreen GL context and renderer that loading sprite sheets needs, made once and
    // kept to the end of the process as the program keeps its own; false without one.
    static bool StartRenderer();
    // Drops log lines again, after a test bed took the log over (GLIMMERFOLK_FUZZ_LOG=1
    // keeps them).
    static void SilenceLog();
    // A game-server reply body deciphered and parsed by the request cipher, as every reply
    // handler receives it; an input over INT_MAX bytes leaves the document empty.
    static void ParseReply(const uint8_t* data, size_t size, TiXmlDocument* document);
    // Writes the bytes to `path`, creating its folders.
    static void WriteFile(const std::string& path, const uint8_t* data, size_t size);
    // The file the replay program feeds the target now, so that a target may serve the files
    // beside it; "" under the fuzzer, which hands over bytes alone.
    static void SetInputPath(const std::string& path);
    static const std::string& InputPath();

  private:
    FuzzEnvironment();
    ~FuzzEnvironment();

    std::string m_base;
    std::string m_bundle;
};
