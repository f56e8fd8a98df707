/*
 * Opens a font file as a FreeType face that reads straight from a buffer this object owns. Both
 * public loaders differ only in folder and log wording and meet in Load, which checks, reads and
 * opens in that order. Any failure ends in Clear, so the object is then empty. The shared FreeType
 * library has to exist before a load and outlive the face.
 */
#include "engine/graphics/VtTrueTypeFont_TTFFileData.h"

#include "engine/graphics/VtTrueTypeFont.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/system/VtDebug.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>

// The first two texts take one %s, faceError takes %d and then %s, and done is printed as plain
// text.
struct VtTrueTypeFont_TTFFileData::LogTexts {
    const char* missing;
    const char* notRead;
    const char* faceError;
    const char* done;
};

VtTrueTypeFont_TTFFileData::~VtTrueTypeFont_TTFFileData()
{
    // The face goes first because it still reads from the bytes that Clear frees.
    if (m_face)
        FT_Done_Face(m_face);
    Clear();
}

int VtTrueTypeFont_TTFFileData::LoadWithFileName(const char* folder, const char* fileName)
{
    static const LogTexts texts = {
        "VtTrueTypeFont_TTFFileData::LoadWithFileName : Failed Create VtTrueTypeFontUnit. File %s is not Exist",
        "VtTrueTypeFont_TTFFileData::LoadWithFileName : Failed Create VtTrueTypeFontUnit. Cannot Load File %s",
        "VtTrueTypeFont_TTFFileData::LoadWithFileName : Failed Create VtTrueTypeFontUnit. ErrorCode : %d, FileName : "
        "%s",
        "VtTrueTypeFont_TTFFileData::LoadWithFileName() Complete",
    };
    return Load(folder, fileName, texts);
}

int VtTrueTypeFont_TTFFileData::LoadWithFileNameInBundle(const char* fileName)
{
    static const LogTexts texts = {
        "VtTrueTypeFont_TTFFileData : Failed Create VtTrueTypeFontUnit. File %s is not Exist.",
        "VtTrueTypeFont_TTFFileData : Failed Create VtTrueTypeFontUnit. Cannot Load File %s.",
        "VtTrueTypeFont_TTFFileData : Failed Create VtTrueTypeFontUnit. ErrorCode : %d FileName : %s",
        "VtTrueTypeFont_TTFFileData::LoadWithFileNameInBundle() Complete",
    };
    return Load(VtFile::GetInstance()->GetBundlePath(), fileName, texts);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
int VtTrueTypeFont_TTFFileData::Load(const char* folder, const char* fileName, const LogTexts& texts)
{
    const VtFile* files = VtFile::GetInstance();
    const char* shownName = fileName ? fileName : "(null)";
    if (!files->File_Exist(folder, fileName)) {
        VtDebug_Log(texts.missing, shownName);
        Clear();
        return 0;
    }
    const long size = files->File_GetSize(folder, fileName);
    // Clear releases this buffer with std::free, so it has to be malloc memory. An empty file
    // gives null here and is logged as not read.
    m_bytes = size > 0 ? static_cast<unsigned char*>(files->File_Load(folder, fileName, 0, size)) : nullptr;
    if (!m_bytes) {
        VtDebug_Log(texts.notRead, shownName);
        Clear();
        return 0;
    }
    // A copy of the name, so the caller's string may go away after the load.
    m_fileName = strdup(fileName);
    const FT_Error error = FT_New_Memory_Face(VtTrueTypeFont::GetInstance()->GetLibrary(), m_bytes,
                                              static_cast<FT_Long>(size), 0, &m_face);
    if (error) {
        VtDebug_Log(texts.faceError, error, shownName);
        m_face = nullptr;
        Clear();
        return 0;
    }
    VtDebug_Log("%s", texts.done);
    return 1;
}
#pragma GCC diagnostic pop

// Only forgets the face without closing it; an open face must go through FT_Done_Face first, as in
// the destructor.
void VtTrueTypeFont_TTFFileData::Clear()
{
    std::free(m_fileName);
    std::free(m_bytes);
    m_fileName = nullptr;
    m_bytes = nullptr;
    m_face = nullptr;
}
