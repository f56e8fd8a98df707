#pragma once
// The process-wide list of running particle effects. In this form the list is always empty.

class ParticleManager {
public:
    // Created on first use, never destroyed.
    static ParticleManager* GetInstance();

    // Deletes every running effect.
    void Clear() {}

private:
    ParticleManager() = default;
};
