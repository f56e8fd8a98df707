#pragma once
// Lookup of relative file names, Documents first and the application bundle second, so a
// downloaded copy shadows the bundled one. Returned texts are the caller's to free().

bool VtFile_ExistInDocuments(const char* name);
bool VtFile_ExistInBundle(const char* name);
// 2 found in Documents, 1 in the bundle, 0 nowhere.
int VtFile_FindLocation(const char* name);
// The path of the copy VtFile_FindLocation picks, or null.
char* VtFile_FindFullPath(const char* name);
char* VtFile_DocumentsFullPath(const char* name);
char* VtFile_BundleFullPath(const char* name);
char* VtFile_CopyDocumentsPath();
