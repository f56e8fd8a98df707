/*
 * Builds a tone in memory as interleaved doubles and has libsndfile encode it into the container
 * and sample format a fixture's kind selects. The frame count that sizes the buffer and the values
 * that fill it come from the same public functions callers can use, so a test can work out what a
 * decoded file should hold, up to the encoding's precision.
 */
#include "tests/support/sounds/SoundFileFixtureWriter.h"

#include "tests/support/sounds/SineTone.h"

#include <cmath>
#include <sndfile.h>
#include <vector>

namespace testsupport {
namespace {

int Format(SoundFileKind kind)
{
    switch (kind) {
    case SoundFileKind::Wav8:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    case SoundFileKind::Wav16:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case SoundFileKind::Wav24:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    case SoundFileKind::Wav32:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_32;
    case SoundFileKind::WavFloat:
        return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    case SoundFileKind::Caf16:
        return SF_FORMAT_CAF | SF_FORMAT_PCM_16;
    case SoundFileKind::Aiff16:
        return SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    case SoundFileKind::Flac16:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    }
    // Reached only by a value outside the enumerators; 0 names no container, so sf_open fails and
    // Write returns false.
    return 0;
}

} // namespace

int64_t SoundFileFixtureWriter::Frames(const SoundFileFixture& f)
{
    return static_cast<int64_t>(f.sampleRate * f.seconds);
}

double SoundFileFixtureWriter::Value(const SoundFileFixture& f, int64_t frame, int channel)
{
    return SineTone::At(frame, f.sampleRate, channel);
}

const char* SoundFileFixtureWriter::Name(SoundFileKind kind)
{
    // Indexed by the enum's numeric value, so the entries must keep the order of SoundFileKind.
    static const char* const names[] = {"WAV 8-bit", "WAV 16-bit", "WAV 24-bit", "WAV 32-bit",
                                        "WAV float", "CAF",        "AIFF",       "FLAC"};
    return names[static_cast<int>(kind)];
}

bool SoundFileFixtureWriter::Write(const std::string& path, const SoundFileFixture& f)
{
    // When writing, libsndfile takes rate, channels and format from here, so they are set before
    // sf_open.
    SF_INFO info{};
    info.samplerate = f.sampleRate;
    info.channels = f.channels;
    info.format = Format(f.kind);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const int64_t frames = Frames(f);
    std::vector<double> samples(static_cast<size_t>(frames * f.channels));
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < f.channels; ++c)
            samples[static_cast<size_t>(i * f.channels + c)] = Value(f, i, c);
    // Counts frames, not single samples: 10 stereo frames are 20 doubles but return 10.
    const bool written = sf_writef_double(file, samples.data(), frames) == frames;
    // The close comes first in the condition so that the file is closed even after a short write.
    return sf_close(file) == 0 && written;
}

} // namespace testsupport
