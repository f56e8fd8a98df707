#pragma once
// One sheet image of the PNG cache: the renderer's cached texture of the file, its size
// and the name it was loaded under, shared by reference count between sprite sets.

#include <cstdint>
#include <string>

class VtGraphicTexture2D;

class PNGObject {
  public:
    PNGObject() = default;
    virtual ~PNGObject() = default;
    PNGObject(const PNGObject&) = delete;
    PNGObject& operator=(const PNGObject&) = delete;

    // Finds the file in the save folder, else in the bundle, and makes its texture. False
    // for a refused name, a missing file or one that does not decode.
    bool Load(const char* fileName);
    // Deletes the texture through the texture cache and clears the fields.
    void Release();
    // Drops the texture without deleting it (the texture cache is emptied right after).
    void ForgetTexture() { texture = nullptr; }

    VtGraphicTexture2D* texture = nullptr;
    int32_t referenceCount = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::string name;
};
