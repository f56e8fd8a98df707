#pragma once
// A font file read into memory and opened as a FreeType face (face 0). The bytes stay as
// long as the face, which reads from them. The file name alone is the lookup key.

struct FT_FaceRec_;

class VtTrueTypeFont_TTFFileData {
  public:
    VtTrueTypeFont_TTFFileData() = default;
    ~VtTrueTypeFont_TTFFileData();
    VtTrueTypeFont_TTFFileData(const VtTrueTypeFont_TTFFileData&) = delete;
    VtTrueTypeFont_TTFFileData& operator=(const VtTrueTypeFont_TTFFileData&) = delete;

    // 1 when the face opened; 0, with a log line, when the file is missing, unreadable or no font.
    int LoadWithFileName(const char* folder, const char* fileName);
    // The same from the application bundle folder.
    int LoadWithFileNameInBundle(const char* fileName);

    FT_FaceRec_* GetFace() const { return m_face; }
    const char* GetFileName() const { return m_fileName; }

  private:
    struct LogTexts;

    int Load(const char* folder, const char* fileName, const LogTexts& texts);
    void Clear();

    FT_FaceRec_* m_face = nullptr;
    char* m_fileName = nullptr;
    unsigned char* m_bytes = nullptr;
};
