#pragma once
// The language the world's help, notice and event pages are served in: English, French,
// German or Italian, picked from what the client says it reads (a browser's
// "Accept-Language", the publisher SDK's "locale" header); English when it names none of them.

#include <string>
#include <vector>

namespace localworld {

class PageLanguage {
  public:
    static constexpr const char* kEnglish = "en";

    // "en", "fr", "de" and "it", English first.
    static const std::vector<std::string>& All();
    // The offered language the header ranks highest ("de-DE,fr;q=0.8" -> "de"); a range with
    // q=0 is refused, and equal ranks go by their order in the header.
    static std::string FromAcceptLanguage(const std::string& header);
    // The language of a locale identifier ("fr_FR" -> "fr").
    static std::string FromLocale(const std::string& locale);
    // A web view's "Accept-Language" when it sent one, else the SDK's "locale" header.
    static std::string FromHeaders(bool hasAcceptLanguage, const std::string& acceptLanguage,
                                   const std::string& locale);
};

} // namespace localworld
