// A downloaded patch archive unpacked the way the start-up scene does it.
#include "engine/platform/files/VtFile.h"
#include "fuzz/FuzzEnvironment.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzEnvironment& environment = FuzzEnvironment::Get();
    const std::string documents = environment.Documents();
    const std::string target = documents + "/patch";
    FuzzEnvironment::WriteFile(documents + "/patch.zip", data, size);
    VtFile::GetInstance()->File_Unzip(documents.c_str(), "patch.zip", target.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(target, ignored);
    return 0;
}
