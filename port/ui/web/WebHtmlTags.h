#pragma once
// The HTML element names litehtml's HTML parser (gumbo) gives rules of their own, and the
// groups its tree construction sorts them into. A name it has no rule for is Tag::Other.
// Contract: stateless; any thread.

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace port {
namespace ui {

class WebHtmlTags {
  public:
    enum class Tag : uint8_t {
        Other,
        A,
        Address,
        AnnotationXml,
        Applet,
        Area,
        Article,
        Aside,
        B,
        Base,
        Basefont,
        Bgsound,
        Big,
        Blockquote,
        Body,
        Br,
        Button,
        Caption,
        Center,
        Code,
        Col,
        Colgroup,
        Dd,
        Desc,
        Details,
        Dir,
        Div,
        Dl,
        Dt,
        Em,
        Embed,
        Fieldset,
        Figcaption,
        Figure,
        Font,
        Footer,
        ForeignObject,
        Form,
        Frame,
        Frameset,
        H1,
        H2,
        H3,
        H4,
        H5,
        H6,
        Head,
        Header,
        Hgroup,
        Hr,
        Html,
        I,
        Iframe,
        Image,
        Img,
        Input,
        Isindex,
        Keygen,
        Li,
        Link,
        Listing,
        Main,
        Malignmark,
        Marquee,
        Math,
        Menu,
        Menuitem,
        Meta,
        Mglyph,
        Mi,
        Mn,
        Mo,
        Ms,
        Mtext,
        Nav,
        Nobr,
        Noembed,
        Noframes,
        Noscript,
        Object,
        Ol,
        Optgroup,
        Option,
        P,
        Param,
        Plaintext,
        Pre,
        Rb,
        Rp,
        Rt,
        Rtc,
        Ruby,
        S,
        Script,
        Section,
        Select,
        Small,
        Source,
        Span,
        Strike,
        Strong,
        Style,
        Sub,
        Summary,
        Sup,
        Svg,
        Table,
        Tbody,
        Td,
        Template,
        Textarea,
        Tfoot,
        Th,
        Thead,
        Title,
        Tr,
        Track,
        Tt,
        U,
        Ul,
        Var,
        Wbr,
        Xmp,
    };

    // The tag of a lower-case HTML element name.
    static Tag Of(std::string_view name);
    // Whether the parser knows the name. It tells the names it does not know apart from
    // none of each other: an end tag of one closes an open element of another.
    static bool IsKnown(std::string_view name);

    static bool OneOf(Tag tag, std::initializer_list<Tag> tags);
    // Elements with no content and no end tag.
    static bool IsVoid(Tag tag);
    // The HTML elements the parser treats as "special" (they stop the search of an end tag).
    static bool IsSpecial(Tag tag);
    // Elements kept in the list of active formatting elements.
    static bool IsFormatting(Tag tag);
    // Elements whose end tags the parser generates when it closes what contains them.
    static bool HasImpliedEndTag(Tag tag);
    static bool IsHeading(Tag tag);
    // The start tags that close an open "p" first (besides headings and the special cases).
    static bool ClosesParagraph(Tag tag);
    // The end tags that close everything up to their element when it is in scope.
    static bool IsBlockEnd(Tag tag);
    // Start tags that leave SVG or MathML content for HTML ("font" only with some attributes).
    static bool BreaksOutOfForeignContent(Tag tag);
};

} // namespace ui
} // namespace port
