#pragma once
// Facts about the device and the screen: the model, the system version, the screen
// scale and orientation, and the mapping from the game's logical screen to the view's
// points and the framebuffer's pixels. Also a few build constants and identifiers.
// Written on the main thread during launch, read from every thread afterwards.

#include "engine/platform/system/VtRect.h"

#include <cstddef>

// Reads the machine's model name and sets the device type from it.
void VtDevice_Initialize();
// Forgets the device facts and the screen mapping, as before VtDevice_Initialize.
void VtDevice_Finalize();
// 0 until VtDevice_Initialize has run.
int VtDevice_GetDeviceType();
// The device type a model name stands for (12 for names the table does not know).
int VtDevice_GetDeviceTypeForModel(const char* model);

// Keeps the host's application and window objects and records the screen scale.
void VtDevice_SetApplication(void* application, void* window);
// 0 portrait, 1 portrait upside down, 2 landscape left, 3 landscape right.
void VtDevice_SetOrientation(int orientationType);
// Interface orientation 1 to 4: true when it is of the stored orientation's family.
bool VtDevice_IsOrientationSupported(int interfaceOrientation);

// Fit modes: 0 native, 1 stretch, 2 letterbox, 3 centred when it fits (else letterbox).
void VtDevice_SetLogicalScreen(int fitMode, double logicalWidth, double logicalHeight);
VtRect VtDevice_GetScreenRect();
// The logical screen as the last set-up left it.
VtRect VtDevice_GetInitialScreenRect();
// Pixels, in the current orientation.
VtRect VtDevice_GetDeviceRect();
// Logical units per device pixel.
VtPoint VtDevice_GetScaleVector();
double VtDevice_GetScreenScale();
// Points: where the GL view sits in the window.
VtRect VtDevice_GetViewRect();
int VtDevice_GetFitMode();
void VtDevice_SetViewport(const VtRect& viewport);
VtRect VtDevice_GetViewport();

// Major and minor of the system version (e.g. 6.1), as port::DeviceInfo reports it.
float VtDevice_GetOSVersion();
// A new random UUID text, allocated with VtMemory_Alloc; the caller frees it.
// Null when no random bytes could be read.
char* VtDevice_CreateUUID();
// Language code such as "fr"; cut to fit `size` (including the terminating zero).
void VtDevice_GetPreferredLanguage(char* buffer, size_t size);
// Locale identifier such as "fr_FR"; cut to fit `size` (including the terminating zero).
void VtDevice_GetLocaleIdentifier(char* buffer, size_t size);
// Owned by the module.
const char* VtDevice_GetBundleIdentifier();
int VtDevice_GetBuildVariant();
int VtDevice_GetMarketCode();
const char* VtDevice_GetDeviceName();
