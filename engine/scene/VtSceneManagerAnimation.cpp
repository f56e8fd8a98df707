/*
 * Gives the manager's built-in scene its fixed ID and name.
 */
#include "engine/scene/VtSceneManagerAnimation.h"

VtSceneManagerAnimation::VtSceneManagerAnimation()
{
    ID_Set(-1);
    Name_Set("VtSceneManager Animation");
}
