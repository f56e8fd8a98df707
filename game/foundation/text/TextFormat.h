#pragma once
// Fills a text template (from the text table or a download, so never trusted as a printf
// format) with typed arguments. The template's conversions must be exactly "%d" for an int,
// "%lld" for a 64-bit int and "%s" for a text, in the order of the arguments; "%%" is a
// literal percent sign. Anything else ("%n", widths, "*", positional forms, a count or kind
// that does not match) leaves the template unformatted, with one log line that omits it.

#include <cstdint>
#include <initializer_list>
#include <string>

class TextFormat {
  public:
    class Arg {
      public:
        enum class Kind { Int, Int64, Text };

        Arg(int value) : m_kind(Kind::Int), m_number(value) {}
        Arg(int64_t value) : m_kind(Kind::Int64), m_number(value) {}
        Arg(const char* text) : m_kind(Kind::Text), m_text(text ? text : "") {}
        Arg(const std::string& text) : m_kind(Kind::Text), m_text(text) {}

        Kind GetKind() const { return m_kind; }
        std::string ToText() const;

      private:
        Kind m_kind;
        int64_t m_number = 0;
        std::string m_text;
    };

    // The filled text, or the template itself when it does not match the arguments.
    static std::string Fill(const char* templateText, std::initializer_list<Arg> args);

  private:
    // Writes the filled text to `out`; false at the first conversion that does not match.
    static bool TryFill(const std::string& templateText, std::initializer_list<Arg> args, std::string* out);
};
