#pragma once
// Receives a zip archive's error texts and answers whether an existing file may be replaced.

class VtZipArchiveDelegate {
  public:
    virtual ~VtZipArchiveDelegate() = default;
    virtual void ErrorMessage(const char* message) = 0;
    virtual bool OverWriteOperation(const char* path) = 0;
};
