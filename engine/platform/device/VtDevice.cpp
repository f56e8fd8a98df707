/*
 * Keeps one global record of the device and works out how a logical game screen maps onto the
 * physical one. The order of calls matters: VtDevice_SetApplication reads the screen scale,
 * VtDevice_SetOrientation multiplies it into the device rectangle, and VtDevice_SetLogicalScreen
 * derives the scale vector, view rectangle and logical screen from both. A later change of
 * orientation does not redo the fit, so the logical screen has to be set again. The remaining
 * functions answer questions about model, system and locale, or make a UUID.
 */
#include "engine/platform/device/VtDevice.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtMemory.h"
#include "port/core/DeviceInfo.h"
#include "port/core/Screen.h"
#include "port/core/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/utsname.h>

namespace {

// No row of kModelTable uses this number, so an unlisted model stays distinguishable.
constexpr int kUnknownDeviceType = 12;
constexpr int kUUIDTextLength = 36;

struct DeviceState {
    int fitMode = 0;
    VtRect logicalScreen;
    // In pixels; readers exchange width and height when the orientation type is 2 or 3.
    VtRect deviceRect;
    int deviceType = 0;
    // Logical units per device pixel: 480 units across 960 pixels give 0.5.
    VtPoint scale;
    double screenScale = 0.0;
    void* application = nullptr;
    void* window = nullptr;
    // In points, that is, pixels divided by screenScale.
    VtRect viewRect;
    int orientationType = 0;
    VtRect viewport;
    VtRect initialLogicalScreen;
};

DeviceState g_device;

struct ModelEntry {
    const char* model;
    int deviceType;
};

constexpr ModelEntry kModelTable[] = {
    {"iPhone1,1", 0},  {"iPhone1,2", 1},  {"iPhone2,1", 2}, {"iPhone3,1", 3}, {"iPhone3,3", 3}, {"iPhone4,1", 4},
    {"iPhone5,1", 14}, {"iPhone5,2", 14}, {"iPod1,1", 5},   {"iPod2,1", 6},   {"iPod3,1", 7},   {"iPod4,1", 8},
    {"iPod5,1", 15},   {"iPad1,1", 9},    {"iPad2,1", 10},  {"iPad2,2", 10},  {"iPad2,3", 10},  {"iPad2,4", 10},
    {"iPad2,5", 16},   {"iPad2,6", 16},   {"iPad2,7", 16},  {"iPad3,1", 13},  {"iPad3,2", 13},  {"iPad3,3", 13},
    {"i386", 11},      {"x86_64", 11},
};

bool IsLandscape(int orientationType)
{
    return orientationType == 2 || orientationType == 3;
}

double DeviceWidth()
{
    return IsLandscape(g_device.orientationType) ? g_device.deviceRect.height : g_device.deviceRect.width;
}

double DeviceHeight()
{
    return IsLandscape(g_device.orientationType) ? g_device.deviceRect.width : g_device.deviceRect.height;
}

// Rounds to float precision, so the stored doubles later convert to float without further change.
double ThroughFloat(double value)
{
    return static_cast<float>(value);
}

void SetViewRect(double x, double y, double width, double height)
{
    g_device.viewRect = VtRect::Make(ThroughFloat(x), ThroughFloat(y), ThroughFloat(width), ThroughFloat(height));
}

// The requested logical size is dropped: one logical unit becomes one device pixel.
void FitNative(double dw, double dh, double s)
{
    g_device.logicalScreen = VtRect::Make(0, 0, dw, dh);
    g_device.scale = VtPoint::Make(1, 1);
    SetViewRect(0, 0, dw / s, dh / s);
}

// Each axis gets its own factor, so proportions may change: 480 x 320 on 1136 x 640 gives about
// 0.423 and 0.5.
void FitStretch(double w, double h, double dw, double dh, double s)
{
    g_device.scale = VtPoint::Make(w / dw, h / dh);
    SetViewRect(0, 0, dw / s, dh / s);
}

void FitLetterbox(double w, double h, double dw, double dh, double s)
{
    double contentWidth = dh * (w / h);
    double contentHeight = dh;
    // The axis with the larger ratio limits the size. For 480 x 320 on 1136 x 640 at scale 2,
    // 0.423 is below 0.5, so the height fills and the content is 960 x 640; the bars are 88 pixels
    // wide and the view rectangle is (44, 0, 480, 320).
    if (w / dw > h / dh) {
        contentWidth = dw;
        contentHeight = dw * (h / w);
    }
    double offsetX = (dw - contentWidth) * 0.5;
    double offsetY = (dh - contentHeight) * 0.5;
    // The origin is the bar offset in device pixels, while the size stays in logical units.
    g_device.logicalScreen = VtRect::Make(offsetX, offsetY, w, h);
    g_device.scale = VtPoint::Make(w / contentWidth, h / contentHeight);
    SetViewRect(offsetX / s, offsetY / s, contentWidth / s, contentHeight / s);
}

// Returns the mode as applied: centring falls back to the letterbox when it does not fit.
int FitCentred(double w, double h, double dw, double dh, double s)
{
    if (dw < w || dh < h) {
        FitLetterbox(w, h, dw, dh, s);
        return 2;
    }
    g_device.scale = VtPoint::Make(1, 1);
    // Logical units map one to one to pixels here: 480 x 320 on 1136 x 640 at scale 2 gives the
    // view rectangle (164, 80, 240, 160).
    SetViewRect((dw - w) * 0.5 / s, (dh - h) * 0.5 / s, w / s, h / s);
    return 3;
}

void CopyCut(const std::string& text, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return;
    // Leaves room for the terminator: "en-US" in a buffer of 4 becomes "en-". The cut counts
    // bytes, not characters.
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

bool ReadRandomBytes(unsigned char* bytes, size_t count)
{
    FILE* source = std::fopen("/dev/urandom", "rb");
    if (!source)
        return false;
    size_t read = std::fread(bytes, 1, count, source);
    std::fclose(source);
    // A short read counts as failure, so the caller never uses a partly filled array.
    return read == count;
}

} // namespace

void VtDevice_Initialize()
{
    struct utsname name;
    const char* model = uname(&name) == 0 ? name.machine : "";
    g_device.deviceType = VtDevice_GetDeviceTypeForModel(model);
}

void VtDevice_Finalize()
{
    // Forgets the application and window pointers without freeing them. The device type returns to
    // 0, which is also a listed model's number, until VtDevice_Initialize runs again.
    g_device = DeviceState();
}

int VtDevice_GetDeviceType()
{
    return g_device.deviceType;
}

int VtDevice_GetDeviceTypeForModel(const char* model)
{
    if (!model)
        return kUnknownDeviceType;
    for (const ModelEntry& entry : kModelTable) {
        if (std::strcmp(entry.model, model) == 0)
            return entry.deviceType;
    }
    return kUnknownDeviceType;
}

void VtDevice_SetApplication(void* application, void* window)
{
    g_device.application = application;
    g_device.window = window;
    // Must precede VtDevice_SetOrientation: with the initial scale of 0 the device rectangle is
    // empty, and VtDevice_SetLogicalScreen then refuses to work.
    g_device.screenScale = port::Screen::Scale();
}

void VtDevice_SetOrientation(int orientationType)
{
    g_device.orientationType = orientationType;
    // The screen's bounds as held upright: the landscape height is the portrait width.
    float scale = static_cast<float>(g_device.screenScale);
    float width = static_cast<float>(port::Screen::PointHeight()) * scale;
    float height = static_cast<float>(port::Screen::PointWidth()) * scale;
    g_device.deviceRect = VtRect::Make(0, 0, width, height);
}

bool VtDevice_IsOrientationSupported(int interfaceOrientation)
{
    // The two numberings differ: types 0 and 1 both accept interface orientations 1 and 2, while
    // types 2 and 3 accept 3 and 4.
    switch (g_device.orientationType) {
    case 0:
    case 1:
        return interfaceOrientation == 1 || interfaceOrientation == 2;
    case 2:
    case 3:
        return interfaceOrientation == 3 || interfaceOrientation == 4;
    default:
        return false;
    }
}

void VtDevice_SetLogicalScreen(int fitMode, double logicalWidth, double logicalHeight)
{
    double dw = DeviceWidth();
    double dh = DeviceHeight();
    double s = g_device.screenScale;
    // Asking for positive values and negating the result also catches NaN. A refused call leaves
    // the previous fit untouched and keeps the divisions below from dividing by zero.
    if (!(dw > 0 && dh > 0 && s > 0 && logicalWidth > 0 && logicalHeight > 0)) {
        VtDebug_Log("VtDevice : SetLogicalScreen needs positive sizes (logical %.1f x %.1f, device %.1f x %.1f, "
                    "scale %.1f)",
                    logicalWidth, logicalHeight, dw, dh, s);
        return;
    }
    if (fitMode < 0 || fitMode > 3) {
        VtDebug_Log("VtDevice : unknown fit mode %d, stretching", fitMode);
        fitMode = 1;
    }
    // Set before the switch because stretching and centring keep this rectangle, while the native
    // and letterbox fits replace it.
    g_device.logicalScreen = VtRect::Make(0, 0, logicalWidth, logicalHeight);
    switch (fitMode) {
    case 0:
        FitNative(dw, dh, s);
        break;
    case 1:
        FitStretch(logicalWidth, logicalHeight, dw, dh, s);
        break;
    case 2:
        FitLetterbox(logicalWidth, logicalHeight, dw, dh, s);
        break;
    default:
        // The returned mode is stored, so VtDevice_GetFitMode reports 2 when centring fell back.
        fitMode = FitCentred(logicalWidth, logicalHeight, dw, dh, s);
        break;
    }
    g_device.fitMode = fitMode;
    // Copied after the fit, so it includes the native size or the letterbox offset.
    g_device.initialLogicalScreen = g_device.logicalScreen;
}

VtRect VtDevice_GetScreenRect()
{
    return g_device.logicalScreen;
}
VtRect VtDevice_GetInitialScreenRect()
{
    return g_device.initialLogicalScreen;
}

VtRect VtDevice_GetDeviceRect()
{
    const VtRect& r = g_device.deviceRect;
    // A stored 640 x 1136 is returned as 1136 x 640, matching DeviceWidth and DeviceHeight.
    if (IsLandscape(g_device.orientationType))
        return VtRect::Make(r.y, r.x, r.height, r.width);
    return r;
}

VtPoint VtDevice_GetScaleVector()
{
    return g_device.scale;
}
double VtDevice_GetScreenScale()
{
    return g_device.screenScale;
}
VtRect VtDevice_GetViewRect()
{
    return g_device.viewRect;
}
int VtDevice_GetFitMode()
{
    return g_device.fitMode;
}
void VtDevice_SetViewport(const VtRect& viewport)
{
    g_device.viewport = viewport;
}
VtRect VtDevice_GetViewport()
{
    return g_device.viewport;
}

float VtDevice_GetOSVersion()
{
    return static_cast<float>(port::DeviceInfo::SystemVersionNumber());
}

char* VtDevice_CreateUUID()
{
    unsigned char b[16];
    if (!ReadRandomBytes(b, sizeof b)) {
        VtDebug_Log("VtDevice : no random bytes for a UUID");
        return nullptr;
    }
    // Only the top bits are forced: 0xAB becomes 0x4B here, and 0xFF becomes 0xBF below, so the
    // text's third group starts with 4 and its fourth with 8, 9, A or B.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40); // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80); // RFC 4122 variant
    // The text comes from VtMemory_Alloc and is handed to the caller, who must expect null when
    // random bytes or memory are lacking.
    auto* text = static_cast<char*>(VtMemory_Alloc(kUUIDTextLength + 1));
    if (!text)
        return nullptr;
    std::snprintf(text, kUUIDTextLength + 1, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

void VtDevice_GetPreferredLanguage(char* buffer, size_t size)
{
    CopyCut(port::DeviceInfo::PreferredLanguage(), buffer, size);
}

void VtDevice_GetLocaleIdentifier(char* buffer, size_t size)
{
    CopyCut(port::DeviceInfo::LocaleIdentifier(), buffer, size);
}

const char* VtDevice_GetBundleIdentifier()
{
    // Read once and kept in a static, so the returned pointer stays valid after the call.
    static const std::string identifier = port::DeviceInfo::BundleIdentifier();
    return identifier.c_str();
}

int VtDevice_GetBuildVariant()
{
    return 0;
}
int VtDevice_GetMarketCode()
{
    return 30;
}
const char* VtDevice_GetDeviceName()
{
    // Callers must be ready for null rather than a text.
    return nullptr;
}
