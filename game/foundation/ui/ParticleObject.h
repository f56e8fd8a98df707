#pragma once
// Base of the long-running effects kept by ParticleManager: a list of falling elements,
// refilled up to a maximum while the effect runs. Frame thread only.

#include <cstdint>
#include <memory>
#include <vector>

struct RainDrop;

class ParticleObject {
  public:
    ParticleObject();
    virtual ~ParticleObject();
    ParticleObject(const ParticleObject&) = delete;
    ParticleObject& operator=(const ParticleObject&) = delete;

    // At most `maxCount` elements; `interval` in seconds; the start time is the game clock's now.
    virtual void Init(int32_t maxCount, float interval, bool continuous);
    virtual void Release() = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;
    // Adds one element.
    virtual void Spawn() = 0;
    virtual bool IsReleased() const { return m_released; }
    // True when the effect is not continuous and has no element left.
    virtual bool IsDone() const { return !m_continuous && m_elements.empty(); }

    int GetElementCount() const { return static_cast<int>(m_elements.size()); }
    int32_t GetMaxCount() const { return m_maxCount; }
    int32_t GetKind() const { return m_kind; }

  protected:
    int32_t m_maxCount = 0;
    float m_interval = 0.0f;
    float m_startTime = 0.0f;
    bool m_continuous = false;
    bool m_released = false;
    std::vector<std::unique_ptr<RainDrop>> m_elements;
    // -1 in the base, 1 for rain.
    int32_t m_kind = -1;
};
