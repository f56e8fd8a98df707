// A PNG image decoded the way the image cache decodes downloaded pictures.
#include "fuzz/FuzzEnvironment.h"
#include "port/graphics/PngReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    port::DecodedImage image;
    port::PngReader::Decode(data, size, &image);
    return 0;
}
