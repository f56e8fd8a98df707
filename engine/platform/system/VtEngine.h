#pragma once
// The engine's process-wide handles: the root view controller, the main view and the
// scene manager. Written once on the main thread during launch, read anywhere after.

class VantrelView;
class VantrelViewController;
class VtSceneManager;

// Clears the three handles, stores the first two and starts the engine subsystems.
void VtEngine_Initialize(VantrelViewController* viewController, VantrelView* view);
VantrelViewController* VtEngine_GetViewController();
VantrelView* VtEngine_GetView();
VtSceneManager* VtEngine_GetSceneManager();
void VtEngine_SetSceneManager(VtSceneManager* manager);
