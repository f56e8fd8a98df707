/*
 * Turns HTML element names into tags and tells which groups of parsing rules a tag belongs to. A
 * caller looks a name up once with Of and hands the tag to the group tests, which compare small
 * integers instead of strings. Two sorted tables stand behind the names: one pairs a name with its
 * tag, and the longer one lists names that are merely known, so "video" is known and still gives
 * Tag::Other. The groups are separate lists that may overlap, and a tag can be in several or in
 * none. Nothing is written at run time, so calls need no order and no lock.
 */
#include "port/ui/web/WebHtmlTags.h"

#include <algorithm>

#include <iterator>

namespace port {
namespace ui {
namespace {

using Tag = WebHtmlTags::Tag;

// One row of the name table. A new row has to go in at its sorted place, because the lookup halves
// the table and would step past a row that is out of order, both for that name and possibly for
// its neighbours.
struct Named {
    // Views a string literal, which lives as long as the program, so a row owns no memory and the
    // table can be constexpr.
    std::string_view name;
    Tag tag;
};

// Sorted by name.
constexpr Named kNames[] = {
    {"a", Tag::A},
    {"address", Tag::Address},
    {"annotation-xml", Tag::AnnotationXml},
    {"applet", Tag::Applet},
    {"area", Tag::Area},
    {"article", Tag::Article},
    {"aside", Tag::Aside},
    {"b", Tag::B},
    {"base", Tag::Base},
    {"basefont", Tag::Basefont},
    {"bgsound", Tag::Bgsound},
    {"big", Tag::Big},
    {"blockquote", Tag::Blockquote},
    {"body", Tag::Body},
    {"br", Tag::Br},
    {"button", Tag::Button},
    {"caption", Tag::Caption},
    {"center", Tag::Center},
    {"code", Tag::Code},
    {"col", Tag::Col},
    {"colgroup", Tag::Colgroup},
    {"dd", Tag::Dd},
    {"desc", Tag::Desc},
    {"details", Tag::Details},
    {"dir", Tag::Dir},
    {"div", Tag::Div},
    {"dl", Tag::Dl},
    {"dt", Tag::Dt},
    {"em", Tag::Em},
    {"embed", Tag::Embed},
    {"fieldset", Tag::Fieldset},
    {"figcaption", Tag::Figcaption},
    {"figure", Tag::Figure},
    {"font", Tag::Font},
    {"footer", Tag::Footer},
    {"foreignobject", Tag::ForeignObject},
    {"form", Tag::Form},
    {"frame", Tag::Frame},
    {"frameset", Tag::Frameset},
    {"h1", Tag::H1},
    {"h2", Tag::H2},
    {"h3", Tag::H3},
    {"h4", Tag::H4},
    {"h5", Tag::H5},
    {"h6", Tag::H6},
    {"head", Tag::Head},
    {"header", Tag::Header},
    {"hgroup", Tag::Hgroup},
    {"hr", Tag::Hr},
    {"html", Tag::Html},
    {"i", Tag::I},
    {"iframe", Tag::Iframe},
    {"image", Tag::Image},
    {"img", Tag::Img},
    {"input", Tag::Input},
    {"isindex", Tag::Isindex},
    {"keygen", Tag::Keygen},
    {"li", Tag::Li},
    {"link", Tag::Link},
    {"listing", Tag::Listing},
    {"main", Tag::Main},
    {"malignmark", Tag::Malignmark},
    {"marquee", Tag::Marquee},
    {"math", Tag::Math},
    {"menu", Tag::Menu},
    {"menuitem", Tag::Menuitem},
    {"meta", Tag::Meta},
    {"mglyph", Tag::Mglyph},
    {"mi", Tag::Mi},
    {"mn", Tag::Mn},
    {"mo", Tag::Mo},
    {"ms", Tag::Ms},
    {"mtext", Tag::Mtext},
    {"nav", Tag::Nav},
    {"nobr", Tag::Nobr},
    {"noembed", Tag::Noembed},
    {"noframes", Tag::Noframes},
    {"noscript", Tag::Noscript},
    {"object", Tag::Object},
    {"ol", Tag::Ol},
    {"optgroup", Tag::Optgroup},
    {"option", Tag::Option},
    {"p", Tag::P},
    {"param", Tag::Param},
    {"plaintext", Tag::Plaintext},
    {"pre", Tag::Pre},
    {"rb", Tag::Rb},
    {"rp", Tag::Rp},
    {"rt", Tag::Rt},
    {"rtc", Tag::Rtc},
    {"ruby", Tag::Ruby},
    {"s", Tag::S},
    {"script", Tag::Script},
    {"section", Tag::Section},
    {"select", Tag::Select},
    {"small", Tag::Small},
    {"source", Tag::Source},
    {"span", Tag::Span},
    {"strike", Tag::Strike},
    {"strong", Tag::Strong},
    {"style", Tag::Style},
    {"sub", Tag::Sub},
    {"summary", Tag::Summary},
    {"sup", Tag::Sup},
    {"svg", Tag::Svg},
    {"table", Tag::Table},
    {"tbody", Tag::Tbody},
    {"td", Tag::Td},
    {"template", Tag::Template},
    {"textarea", Tag::Textarea},
    {"tfoot", Tag::Tfoot},
    {"th", Tag::Th},
    {"thead", Tag::Thead},
    {"title", Tag::Title},
    {"tr", Tag::Tr},
    {"track", Tag::Track},
    {"tt", Tag::Tt},
    {"u", Tag::U},
    {"ul", Tag::Ul},
    {"var", Tag::Var},
    {"wbr", Tag::Wbr},
    {"xmp", Tag::Xmp},
};

// Every element name the parser knows, sorted.
constexpr std::string_view kKnown[] = {"a",
                                       "abbr",
                                       "acronym",
                                       "address",
                                       "annotation-xml",
                                       "applet",
                                       "area",
                                       "article",
                                       "aside",
                                       "audio",
                                       "b",
                                       "base",
                                       "basefont",
                                       "bdi",
                                       "bdo",
                                       "bgsound",
                                       "big",
                                       "blink",
                                       "blockquote",
                                       "body",
                                       "br",
                                       "button",
                                       "canvas",
                                       "caption",
                                       "center",
                                       "cite",
                                       "code",
                                       "col",
                                       "colgroup",
                                       "data",
                                       "datalist",
                                       "dd",
                                       "del",
                                       "desc",
                                       "details",
                                       "dfn",
                                       "dir",
                                       "div",
                                       "dl",
                                       "dt",
                                       "em",
                                       "embed",
                                       "fieldset",
                                       "figcaption",
                                       "figure",
                                       "font",
                                       "footer",
                                       "foreignobject",
                                       "form",
                                       "frame",
                                       "frameset",
                                       "h1",
                                       "h2",
                                       "h3",
                                       "h4",
                                       "h5",
                                       "h6",
                                       "head",
                                       "header",
                                       "hgroup",
                                       "hr",
                                       "html",
                                       "i",
                                       "iframe",
                                       "image",
                                       "img",
                                       "input",
                                       "ins",
                                       "isindex",
                                       "kbd",
                                       "keygen",
                                       "label",
                                       "legend",
                                       "li",
                                       "link",
                                       "listing",
                                       "main",
                                       "malignmark",
                                       "map",
                                       "mark",
                                       "marquee",
                                       "math",
                                       "menu",
                                       "menuitem",
                                       "meta",
                                       "meter",
                                       "mglyph",
                                       "mi",
                                       "mn",
                                       "mo",
                                       "ms",
                                       "mtext",
                                       "multicol",
                                       "nav",
                                       "nextid",
                                       "nobr",
                                       "noembed",
                                       "noframes",
                                       "noscript",
                                       "object",
                                       "ol",
                                       "optgroup",
                                       "option",
                                       "output",
                                       "p",
                                       "param",
                                       "plaintext",
                                       "pre",
                                       "progress",
                                       "q",
                                       "rb",
                                       "rp",
                                       "rt",
                                       "rtc",
                                       "ruby",
                                       "s",
                                       "samp",
                                       "script",
                                       "section",
                                       "select",
                                       "small",
                                       "source",
                                       "spacer",
                                       "span",
                                       "strike",
                                       "strong",
                                       "style",
                                       "sub",
                                       "summary",
                                       "sup",
                                       "svg",
                                       "table",
                                       "tbody",
                                       "td",
                                       "template",
                                       "textarea",
                                       "tfoot",
                                       "th",
                                       "thead",
                                       "time",
                                       "title",
                                       "tr",
                                       "track",
                                       "tt",
                                       "u",
                                       "ul",
                                       "var",
                                       "video",
                                       "wbr",
                                       "xmp"};

// Linear search shared by the group tests below. N is deduced from the array, so a list can grow
// or shrink with no count to keep in step, but the argument must be a real array and not a
// pointer. The order inside a list does not matter. No list names Tag::Other, so an element
// without a tag of its own is in no group.
template <size_t N> bool In(Tag tag, const Tag (&tags)[N])
{
    return std::find(std::begin(tags), std::end(tags), tag) != std::end(tags);
}

} // namespace

// Compares bytes exactly, so the caller lowers the case first: "DIV" sorts before "a", matches
// nothing and gives Tag::Other. An empty name gives Tag::Other too. That result does not mean the
// name is unknown, since "label" has no tag yet passes IsKnown; code that must tell two such
// elements apart has to compare their names.
WebHtmlTags::Tag WebHtmlTags::Of(std::string_view name)
{
    // Finds the first row whose name is not less than the key, in about seven comparisons for this
    // table. The comparison takes a row on the left and a bare name on the right, so no Named has
    // to be built for the key.
    const Named* found = std::lower_bound(std::begin(kNames), std::end(kNames), name,
                                          [](const Named& entry, std::string_view key) { return entry.name < key; });
    // The row found is only the place where the name would stand, so equality still has to be
    // tested: "noframe" lands on "noframes" and gives Tag::Other. The end test comes first because
    // a name past "xmp", such as "zz", leaves no row to read.
    return found != std::end(kNames) && found->name == name ? found->tag : Tag::Other;
}

// For sets a caller spells out on the spot, as in OneOf(tag, {Tag::Td, Tag::Th}). Unlike the fixed
// groups, such a set may hold Tag::Other, which then matches every element without a tag. An empty
// set gives false.
bool WebHtmlTags::OneOf(Tag tag, std::initializer_list<Tag> tags)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Searches the longer table, which repeats the names that have a tag and adds those that do not,
// such as "abbr" and "video". A name given a tag must be entered in both tables, or Of and this
// method will disagree about it. The match is exact, so the name must be in lower case.
bool WebHtmlTags::IsKnown(std::string_view name)
{
    // Needs the table in ascending byte order: digits come before letters, so "h6" stands before
    // "head", and a prefix comes before the longer name, as "col" before "colgroup".
    return std::binary_search(std::begin(kKnown), std::end(kKnown), name);
}

// Depends on the tag alone and not on how the element was written, so a "/" before the ">" plays
// no part here.
bool WebHtmlTags::IsVoid(Tag tag)
{
    // Image is listed beside Img, so an element still carrying the name "image" counts as void as
    // well.
    static constexpr Tag kTags[] = {Tag::Area, Tag::Base,  Tag::Basefont, Tag::Bgsound, Tag::Br,
                                    Tag::Col,  Tag::Embed, Tag::Frame,    Tag::Hr,      Tag::Image,
                                    Tag::Img,  Tag::Input, Tag::Keygen,   Tag::Link,    Tag::Menuitem,
                                    Tag::Meta, Tag::Param, Tag::Source,   Tag::Track,   Tag::Wbr};
    return In(tag, kTags);
}

// Covers HTML elements only: the SVG and MathML names with tags, such as ForeignObject, Desc and
// Mi, give false, and a caller that needs them has to test for them itself. Being special does not
// rule out an implied end tag; Dd, Dt, Li and P are in both groups, while Optgroup and Option are
// only in the other.
bool WebHtmlTags::IsSpecial(Tag tag)
{
    static constexpr Tag kTags[] = {
        Tag::Address, Tag::Applet,     Tag::Area,     Tag::Article,    Tag::Aside,     Tag::Base,     Tag::Basefont,
        Tag::Bgsound, Tag::Blockquote, Tag::Body,     Tag::Br,         Tag::Button,    Tag::Caption,  Tag::Center,
        Tag::Col,     Tag::Colgroup,   Tag::Dd,       Tag::Details,    Tag::Dir,       Tag::Div,      Tag::Dl,
        Tag::Dt,      Tag::Embed,      Tag::Fieldset, Tag::Figcaption, Tag::Figure,    Tag::Footer,   Tag::Form,
        Tag::Frame,   Tag::Frameset,   Tag::H1,       Tag::H2,         Tag::H3,        Tag::H4,       Tag::H5,
        Tag::H6,      Tag::Head,       Tag::Header,   Tag::Hgroup,     Tag::Hr,        Tag::Html,     Tag::Iframe,
        Tag::Img,     Tag::Input,      Tag::Isindex,  Tag::Li,         Tag::Link,      Tag::Listing,  Tag::Marquee,
        Tag::Menu,    Tag::Menuitem,   Tag::Meta,     Tag::Nav,        Tag::Noembed,   Tag::Noframes, Tag::Noscript,
        Tag::Object,  Tag::Ol,         Tag::P,        Tag::Param,      Tag::Plaintext, Tag::Pre,      Tag::Script,
        Tag::Section, Tag::Select,     Tag::Source,   Tag::Style,      Tag::Summary,   Tag::Table,    Tag::Tbody,
        Tag::Td,      Tag::Template,   Tag::Textarea, Tag::Tfoot,      Tag::Th,        Tag::Thead,    Tag::Title,
        Tag::Tr,      Tag::Track,      Tag::Ul,       Tag::Wbr,        Tag::Xmp};
    return In(tag, kTags);
}

// Shares no tag with IsSpecial, so an element is one or the other or neither. Span, Sub and Sup
// look similar on a page but are not in the list, and so are handled as ordinary elements.
bool WebHtmlTags::IsFormatting(Tag tag)
{
    static constexpr Tag kTags[] = {Tag::A,    Tag::B, Tag::Big,   Tag::Code,   Tag::Em,     Tag::Font, Tag::I,
                                    Tag::Nobr, Tag::S, Tag::Small, Tag::Strike, Tag::Strong, Tag::Tt,   Tag::U};
    return In(tag, kTags);
}

// Answers for the tag alone and cannot leave one out. Where the standard spares the element being
// closed, as with an "li" end tag that generates end tags for all but "li", the caller has to make
// that exception before asking.
bool WebHtmlTags::HasImpliedEndTag(Tag tag)
{
    static constexpr Tag kTags[] = {Tag::Dd, Tag::Dt, Tag::Li, Tag::Optgroup, Tag::Option,
                                    Tag::P,  Tag::Rb, Tag::Rp, Tag::Rt,       Tag::Rtc};
    return In(tag, kTags);
}

// Relies on the order of the enum: H1 to H6 stand together as 40 to 45, with Frameset at 39 and
// Head at 46 just outside. A tag put between H1 and H6 would count as a heading, and moving one of
// the six out of the run would lose it.
bool WebHtmlTags::IsHeading(Tag tag)
{
    return tag >= Tag::H1 && tag <= Tag::H6;
}

// P is in its own list because a new paragraph ends the open one: "<p>a<p>b" makes two siblings,
// not one inside the other. Headings are absent, so H2 gives false here and the caller asks
// IsHeading as well. Pre, Listing, Form, Table and Li also give false and need their own handling.
bool WebHtmlTags::ClosesParagraph(Tag tag)
{
    static constexpr Tag kTags[] = {Tag::Address,    Tag::Article, Tag::Aside,  Tag::Blockquote, Tag::Center,
                                    Tag::Details,    Tag::Dir,     Tag::Div,    Tag::Dl,         Tag::Fieldset,
                                    Tag::Figcaption, Tag::Figure,  Tag::Footer, Tag::Header,     Tag::Hgroup,
                                    Tag::Main,       Tag::Menu,    Tag::Nav,    Tag::Ol,         Tag::P,
                                    Tag::Section,    Tag::Summary, Tag::Ul};
    return In(tag, kTags);
}

// The same list as ClosesParagraph without P and with Button, Listing and Pre added. The two must
// stay separate: an open "p" is closed by a "div" start tag but not by a "button" one, while both
// have end tags of the plain block kind. Form and the headings are in neither list.
bool WebHtmlTags::IsBlockEnd(Tag tag)
{
    static constexpr Tag kTags[] = {Tag::Address,  Tag::Article,    Tag::Aside,   Tag::Blockquote, Tag::Button,
                                    Tag::Center,   Tag::Details,    Tag::Dir,     Tag::Div,        Tag::Dl,
                                    Tag::Fieldset, Tag::Figcaption, Tag::Figure,  Tag::Footer,     Tag::Header,
                                    Tag::Hgroup,   Tag::Listing,    Tag::Main,    Tag::Menu,       Tag::Nav,
                                    Tag::Ol,       Tag::Pre,        Tag::Section, Tag::Summary,    Tag::Ul};
    return In(tag, kTags);
}

// Holds the whole formatting group except A and Font, so those two start tags do not leave foreign
// content by this test. For Font the answer hangs on attributes, which this method never sees, so
// the caller must check the token. H1 to H6 are listed one by one here, as the search knows no
// ranges.
bool WebHtmlTags::BreaksOutOfForeignContent(Tag tag)
{
    static constexpr Tag kTags[] = {
        Tag::B,       Tag::Big,   Tag::Blockquote, Tag::Body,   Tag::Br,     Tag::Center, Tag::Code, Tag::Dd,
        Tag::Div,     Tag::Dl,    Tag::Dt,         Tag::Em,     Tag::Embed,  Tag::H1,     Tag::H2,   Tag::H3,
        Tag::H4,      Tag::H5,    Tag::H6,         Tag::Head,   Tag::Hr,     Tag::I,      Tag::Img,  Tag::Li,
        Tag::Listing, Tag::Menu,  Tag::Meta,       Tag::Nobr,   Tag::Ol,     Tag::P,      Tag::Pre,  Tag::Ruby,
        Tag::S,       Tag::Small, Tag::Span,       Tag::Strong, Tag::Strike, Tag::Sub,    Tag::Sup,  Tag::Table,
        Tag::Tt,      Tag::U,     Tag::Ul,         Tag::Var};
    return In(tag, kTags);
}

} // namespace ui
} // namespace port
