#pragma once
// The scene registry: owns every registered scene and destroys them with itself.

#include "engine/platform/system/VtLinkedListTemplateP.h"
#include "engine/scene/VtScene.h"

class VtSceneContainer : public VtLinkedListTemplateP<VtScene> {
  public:
    VtSceneContainer();

    // Appends the scene unless that very object is registered already; false then.
    bool Add(VtScene* scene);
    // The first scene with the ID, or null.
    VtScene* Find(int id);
};
