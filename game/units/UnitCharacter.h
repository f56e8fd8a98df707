#pragma once
// A fighting character: the hero (30), an army unit (0-11), an enemy or a boss (ids of 1000
// and more use the rows of id - 1000). In this form it takes the stats of its level from its
// character record, draws its first animation row and stands on a box body; its state
// machine starts without a state.

#include "game/units/StateMachine.h"
#include "game/units/UnitBox2dObject.h"

#include <memory>

class UnitCharacter : public UnitBox2dObject {
  public:
    static constexpr int kHeroId = 30;
    // Animation rows per character in the shared army and enemy sets.
    static constexpr int kRowsPerCharacter = 6;

    // `enemy` 1 puts the unit on the enemy side; `skin` is the army unit's awakening level.
    UnitCharacter(Scene* scene, SpriteDataManager* sprite, int characterId, float x, float y, int enemy, int level,
                  int skin);
    ~UnitCharacter() override;

    StateMachine<UnitCharacter>* GetFSM() const { return m_fsm.get(); }

  private:
    static int FirstAnimationRow(int characterId);
    void CreateBodyAt(float x, float y, int enemy);

    std::unique_ptr<StateMachine<UnitCharacter>> m_fsm;
};
