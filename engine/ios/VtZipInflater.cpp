/*
 * Sends a body through zlib, or straight on when it is stored, and adds each output piece to a
 * running CRC and length before the sink gets it. Pieces must be fed in body order, and Matches is
 * meaningful once the last has gone in.
 */
#include "engine/ios/VtZipInflater.h"

#include <zlib.h>

VtZipInflater::VtZipInflater(bool deflated) : m_stream(std::make_unique<z_stream>()), m_deflated(deflated)
{
    // Negative window bits select raw deflate, without zlib's header and trailer. On failure the
    // two flags keep inflateEnd from running and make Feed return false.
    if (m_deflated && inflateInit2(m_stream.get(), -MAX_WBITS) != Z_OK) {
        m_deflated = false;
        m_ended = true;
    }
}

VtZipInflater::~VtZipInflater()
{
    if (m_deflated)
        inflateEnd(m_stream.get());
}

bool VtZipInflater::Pass(const uint8_t* bytes, size_t length, const Sink& sink)
{
    if (length == 0)
        return true;
    m_crc = static_cast<uint32_t>(crc32(m_crc, bytes, static_cast<uInt>(length)));
    m_length += length;
    return sink(bytes, length);
}

bool VtZipInflater::Feed(const uint8_t* bytes, size_t length, const Sink& sink)
{
    if (!m_deflated)
        return !m_ended && Pass(bytes, length, sink);
    z_stream& stream = *m_stream;
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = static_cast<uInt>(length);
    uint8_t out[kPieceSize];
    // A full output buffer may mean zlib holds more, so the loop continues without input;
    // Z_BUF_ERROR then means nothing was left.
    while (!m_ended && (stream.avail_in > 0 || stream.avail_out == 0)) {
        stream.next_out = out;
        stream.avail_out = sizeof out;
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            return false;
        if (!Pass(out, sizeof out - stream.avail_out, sink))
            return false;
        m_ended = status == Z_STREAM_END;
        if (status == Z_BUF_ERROR)
            break;
    }
    return true;
}

bool VtZipInflater::Matches(uint32_t crc, uint64_t length) const
{
    return (!m_deflated || m_ended) && m_crc == crc && m_length == length;
}
