// The messages a page renderer sends the game, read as the web page painter reads them: the
// stream arrives in pieces (the first byte gives their size) and is read message by message
// until it waits for more or is broken. Each message read must write back to the very bytes
// it was read from: a reader that let a field pass unchecked stops the target there.
#include "fuzz/FuzzEnvironment.h"
#include "port/ui/web/WebRendererMessageReader.h"
#include "port/ui/web/WebRendererMessageWriter.h"

#include <algorithm>

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    if (size == 0)
        return 0;
    const size_t piece = size_t{data[0]} + 1;
    const std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    port::ui::WebRendererMessageReader reader;
    std::string rewritten;
    for (size_t at = 0; at < stream.size(); at += piece) {
        reader.Append(stream.data() + at, std::min(piece, stream.size() - at));
        port::ui::WebRendererMessage message;
        port::ui::WebRendererMessageReader::Status status;
        while ((status = reader.Next(&message)) == port::ui::WebRendererMessageReader::Status::Message)
            rewritten += port::ui::WebRendererMessageWriter::Frame(message);
        if (status == port::ui::WebRendererMessageReader::Status::Broken)
            break;
    }
    if (stream.compare(0, rewritten.size(), rewritten) != 0)
        std::abort();
    return 0;
}
