#pragma once
// Scene event types: indexes into a scene's enable flags and the manager's log switches.

enum VtSceneEvent_Type {
    VtSceneEvent_Type_Initialize = 0,
    VtSceneEvent_Type_Finalize = 1,
    VtSceneEvent_Type_Input = 2,
    VtSceneEvent_Type_Touch = 3,
    VtSceneEvent_Type_Update = 4,
    VtSceneEvent_Type_Draw = 5,
    VtSceneEvent_Type_Notification = 6,
    VtSceneEvent_Type_WillResignActive = 7,
    VtSceneEvent_Type_DidBecomeActive = 8,
    VtSceneEvent_Type_DidEnterBackground = 9,
    VtSceneEvent_Type_WillEnterForeground = 10,
    VtSceneEvent_Type_Scene_Set = 12,
    VtSceneEvent_Type_SceneStack_Push = 13,
    VtSceneEvent_Type_SceneStack_Pop = 14,
    VtSceneEvent_Type_Count = 16,
};
