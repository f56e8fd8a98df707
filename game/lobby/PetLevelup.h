#pragma once
// The presentation shown over the result screen when the selected pet gained a level. In
// this form it shows nothing and is over at once.

class PetLevelup {
public:
    PetLevelup(int petType, int levelBefore, int levelAfter)
        : m_petType(petType), m_levelBefore(levelBefore), m_levelAfter(levelAfter)
    {
    }
    virtual ~PetLevelup() = default;
    PetLevelup(const PetLevelup&) = delete;
    PetLevelup& operator=(const PetLevelup&) = delete;

    void Update() {}
    void Draw() {}
    void Touch() {}
    // False once the presentation is over.
    bool IsActive() const { return false; }

    int GetPetType() const { return m_petType; }
    int GetLevelBefore() const { return m_levelBefore; }
    int GetLevelAfter() const { return m_levelAfter; }

private:
    int m_petType;
    int m_levelBefore;
    int m_levelAfter;
};
