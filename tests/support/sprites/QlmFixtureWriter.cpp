/*
 * Turns a fixture set into one line of XML by streaming its sections in a fixed order: images,
 * symbols, costumes, frames, animations. Sections refer to each other by names made from indices,
 * so SymbolName and FrameName serve both the definitions and the references and keep them matched.
 * An empty list still gives its section element, without children.
 */
#include "tests/support/sprites/QlmFixtureWriter.h"

#include <sstream>

namespace testsupport {

namespace {

// Any index outside the symbol list, such as -1 for a layer without a symbol, becomes the literal
// name NULL instead of a reference to an undefined symbol.
std::string SymbolOrNull(const SpriteFixtureSet& set, int index)
{
    return index >= 0 && index < static_cast<int>(set.symbols.size()) ? QlmFixtureWriter::SymbolName(index) : "NULL";
}

void WriteSymbols(std::ostringstream& out, const SpriteFixtureSet& set)
{
    out << "<SYMBOL_INFO>";
    for (size_t i = 0; i < set.symbols.size(); ++i) {
        const SpriteFixtureSet::Symbol& s = set.symbols[i];
        // Right and bottom are inclusive, hence the minus 1: x = 10 with width 16 gives L = 10 and
        // R = 25. An image index outside the list leaves SOURCE empty, so a symbol without a
        // picture can be written too.
        out << "<SYMBOL TYPE=\"0\"><NAME>" << QlmFixtureWriter::SymbolName(static_cast<int>(i)) << "</NAME>"
            << "<RECT L=\"" << s.x << "\" T=\"" << s.y << "\" R=\"" << s.x + s.width - 1 << "\" B=\""
            << s.y + s.height - 1 << "\"/>"
            << "<HOTSPOT X=\"" << s.hotX << "\" Y=\"" << s.hotY << "\"/>"
            << "<INFOMATION USEALPHA=\"" << s.useAlpha << "\"/>"
            << "<SOURCE>" << (s.image >= 0 && s.image < static_cast<int>(set.images.size()) ? set.images[s.image] : "")
            << "</SOURCE></SYMBOL>";
    }
    out << "</SYMBOL_INFO>";
}

void WriteCostumes(std::ostringstream& out, const SpriteFixtureSet& set)
{
    out << "<COSTUME_INFO>";
    for (size_t p = 0; p < set.costumeParts.size(); ++p) {
        out << "<COSTUMEPART NAME=\"P" << p << "\">";
        // Parts and types are named by position, and the pieces of a type keep their order. These
        // positions are what a frame layer's PINDEX, TINDEX and SINDEX count, so reordering the
        // lists changes which piece a layer selects.
        for (size_t t = 0; t < set.costumeParts[p].types.size(); ++t) {
            out << "<TYPE NAME=\"T" << t << "\">";
            for (int symbol : set.costumeParts[p].types[t])
                out << "<COSTUMEPIECE SYMBOL=\"" << SymbolOrNull(set, symbol) << "\"/>";
            out << "</TYPE>";
        }
        out << "</COSTUMEPART>";
    }
    out << "</COSTUME_INFO>";
}

void WriteFrames(std::ostringstream& out, const SpriteFixtureSet& set)
{
    out << "<FRAME_INFO>";
    for (size_t f = 0; f < set.frames.size(); ++f) {
        out << "<FRAME><NAME>" << QlmFixtureWriter::FrameName(static_cast<int>(f)) << "</NAME>";
        // Layers keep their order in the set. Scale goes out in tenths and alpha in percent,
        // exactly as stored, and UFLAG is always 0.
        for (const SpriteFixtureSet::Layer& l : set.frames[f].layers) {
            out << "<FRAMELAYER><SYMBOL>" << SymbolOrNull(set, l.symbol) << "</SYMBOL>"
                << "<POSITION X=\"" << l.x << "\" Y=\"" << l.y << "\"/>"
                << "<PROPERTY ROTATE=\"" << l.rotation << "\" SCALE=\"" << l.scaleTenths << "\" UFLAG=\"0\" FFLR=\""
                << l.flipLeftRight << "\" FFTB=\"" << l.flipTopBottom << "\" ALPHA=\"" << l.alphaPercent << "\"/>"
                << "<COSTUME LAYERKIND=\"" << l.kind << "\" PINDEX=\"" << l.part << "\" TINDEX=\"" << l.type
                << "\" SINDEX=\"" << l.slot << "\"/></FRAMELAYER>";
        }
        out << "</FRAME>";
    }
    out << "</FRAME_INFO>";
}

void WriteAnimations(std::ostringstream& out, const SpriteFixtureSet& set)
{
    out << "<ANIMATION_INFO>";
    for (size_t a = 0; a < set.animations.size(); ++a) {
        const SpriteFixtureSet::Animation& animation = set.animations[a];
        out << "<ANIMATION><NAME>A" << a << "</NAME><REPEAT>" << (animation.repeat ? "TRUE" : "FALSE")
            << "</REPEAT><REVERSE>" << (animation.reverse ? "TRUE" : "FALSE") << "</REVERSE>";
        for (const SpriteFixtureSet::Step& s : animation.steps) {
            // The frame index is not checked against the list, unlike symbol indices, so a step
            // must name an existing frame; -1 would be written as F-1.
            out << "<ANIMATIONLAYER><FRAME>" << QlmFixtureWriter::FrameName(s.frame) << "</FRAME>"
                << "<POSITION X=\"" << s.x << "\" Y=\"" << s.y << "\"/>"
                << "<PROPERTY ROTATE=\"" << s.rotation << "\" ALPHA=\"" << s.alpha << "\" FFLR=\"" << s.flipLeftRight
                << "\" FFTB=\"" << s.flipTopBottom << "\" DURATION=\"" << s.duration << "\"/></ANIMATIONLAYER>";
        }
        out << "</ANIMATION>";
    }
    out << "</ANIMATION_INFO>";
}

} // namespace

std::string QlmFixtureWriter::SymbolName(int index)
{
    return "S" + std::to_string(index);
}

std::string QlmFixtureWriter::FrameName(int index)
{
    return "F" + std::to_string(index);
}

std::string QlmFixtureWriter::Encode(const SpriteFixtureSet& set)
{
    std::ostringstream out;
    // Image names are inserted without XML escaping and must not contain characters such as & or
    // <. The list puts ./ before each name, while a symbol's SOURCE holds the bare name.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUILLMERE><IMAGE_INFO>";
    for (const std::string& image : set.images)
        out << "<IMAGE>./" << image << "</IMAGE>";
    out << "</IMAGE_INFO>";
    WriteSymbols(out, set);
    WriteCostumes(out, set);
    WriteFrames(out, set);
    WriteAnimations(out, set);
    out << "</QUILLMERE>";
    return out.str();
}

} // namespace testsupport
