/*
 * Turns an in-memory sprite set into one packed byte string and can store that string as a file.
 * Encode goes through the sections in a fixed order, images, symbols, costume parts, frames and
 * animations, each with its count in front of its records. The layout has no offsets or section
 * tags, so a field added, dropped or resized here shifts everything after it. The knobs alter the
 * two leading characters or a count and leave the records as they are.
 */
#include "tests/support/sprites/VtFixtureWriter.h"

#include <fstream>

namespace testsupport {

namespace {

// Bytes go out lowest first, built from masks and shifts, so the result does not depend on the
// byte order of the machine: 0x12345678 becomes 78 56 34 12.
class Bytes {
  public:
    // Keeps the low eight bits, so a negative value comes out in two's complement: -2 through I16
    // is FE FF.
    void I8(int v) { m_out.push_back(static_cast<char>(v & 0xff)); }
    void I16(int v)
    {
        I8(v);
        I8(v >> 8);
    }
    void I32(int32_t v)
    {
        I16(v & 0xffff);
        I16((v >> 16) & 0xffff);
    }
    void Text(const std::string& s) { m_out += s; }
    const std::string& Out() const { return m_out; }

  private:
    std::string m_out;
};

// An override replaces only the number written; the loops still write every record in the set. A
// count of 5 over 2 records therefore makes a reader run on into the next section.
int32_t CountOf(const VtFixtureWriter::Knobs& knobs, VtFixtureWriter::Section section, size_t size)
{
    auto found = knobs.countOverrides.find(section);
    return found == knobs.countOverrides.end() ? static_cast<int32_t>(size) : found->second;
}

// 24 bytes: the symbol takes four, the two flips one each and the other nine fields two each.
void WriteLayer(Bytes& out, const SpriteFixtureSet::Layer& l)
{
    out.I32(l.symbol);
    out.I16(l.x);
    out.I16(l.y);
    out.I16(l.rotation);
    out.I16(l.alphaPercent);
    out.I16(l.scaleTenths);
    out.I8(l.flipLeftRight);
    out.I8(l.flipTopBottom);
    out.I16(l.kind);
    out.I16(l.part);
    out.I16(l.type);
    out.I16(l.slot);
}

// 14 bytes; unlike a layer's symbol, the frame index has only 16 bits here.
void WriteStep(Bytes& out, const SpriteFixtureSet::Step& s)
{
    out.I16(s.frame);
    out.I16(s.x);
    out.I16(s.y);
    out.I16(s.rotation);
    out.I16(s.alpha);
    out.I16(s.duration);
    out.I8(s.flipLeftRight);
    out.I8(s.flipTopBottom);
}

} // namespace

std::string VtFixtureWriter::Encode(const SpriteFixtureSet& set)
{
    return Encode(set, Knobs());
}

std::string VtFixtureWriter::Encode(const SpriteFixtureSet& set, const Knobs& knobs)
{
    Bytes out;
    // Both choices are two characters long, so every later field keeps its offset.
    out.Text(knobs.badMagic ? "XX" : "VT");
    out.I16(0);
    out.I32(CountOf(knobs, kImages, set.images.size()));
    for (const std::string& name : set.images) {
        out.I16(static_cast<int>(name.size()));
        out.Text(name);
    }
    out.I32(CountOf(knobs, kSymbols, set.symbols.size()));
    for (const SpriteFixtureSet::Symbol& s : set.symbols) {
        out.I32(s.image);
        out.I16(s.x);
        out.I16(s.y);
        out.I16(s.width);
        out.I16(s.height);
        out.I16(s.hotX);
        out.I16(s.hotY);
        out.I16(s.useAlpha);
    }
    // This count is 16 bits wide while the other four sections use 32, so an override keeps only
    // its low half.
    out.I16(CountOf(knobs, kCostumeParts, set.costumeParts.size()));
    for (const SpriteFixtureSet::CostumePart& part : set.costumeParts) {
        out.I16(part.id);
        out.I16(static_cast<int>(part.types.size()));
        for (const std::vector<int>& slots : part.types) {
            out.I16(static_cast<int>(slots.size()));
            for (int symbol : slots)
                out.I16(symbol);
        }
    }
    out.I32(CountOf(knobs, kFrames, set.frames.size()));
    for (const SpriteFixtureSet::Frame& frame : set.frames) {
        out.I32(static_cast<int32_t>(frame.layers.size()));
        for (const SpriteFixtureSet::Layer& layer : frame.layers)
            WriteLayer(out, layer);
    }
    out.I32(CountOf(knobs, kAnimations, set.animations.size()));
    for (const SpriteFixtureSet::Animation& animation : set.animations) {
        out.I8(animation.repeat ? 1 : 0);
        out.I8(animation.reverse ? 1 : 0);
        out.I16(static_cast<int>(animation.steps.size()));
        for (const SpriteFixtureSet::Step& step : animation.steps)
            WriteStep(out, step);
    }
    return out.Out();
}

bool VtFixtureWriter::Write(const std::string& path, const SpriteFixtureSet& set)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Encode(set);
    // Closing flushes the buffered bytes, so the state returned below also covers a failure that
    // only shows up then.
    out.close();
    return static_cast<bool>(out);
}

} // namespace testsupport
