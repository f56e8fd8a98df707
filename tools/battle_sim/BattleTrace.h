#pragma once
// The battle's trace: at a sampled frame, one line per unit of layers 0-3 (frame, layer,
// serial, id, kind, x and y to 1/1000 px, hp), hashed with 64-bit FNV-1a as they come.

#include <cstdint>
#include <string>
#include <vector>

class Scene;

class BattleTrace {
  public:
    static constexpr int kLayers = 4;

    // Adds the lines of every unit of the scene's layers 0-3 at this frame.
    void Sample(long long frame, const Scene& scene);
    int Samples() const { return m_samples; }
    const std::vector<std::string>& Lines() const { return m_lines; }
    // 16 hexadecimal digits.
    std::string Hash() const;
    // False when the file cannot be written.
    bool Save(const std::string& path) const;

  private:
    void Add(const std::string& line);

    std::vector<std::string> m_lines;
    int m_samples = 0;
    uint64_t m_hash = 14695981039346656037ull;
};
