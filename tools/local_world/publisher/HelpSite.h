#pragma once
// The publisher's help site for this game, served by the local world on its plain listener
// under kRoot: the frequently asked questions, customer support, the game guide, the terms of
// service and the privacy policy, each a short static HTML page at the path the options
// screen opens (a query is not read), in the language the request's "Accept-Language" ranks
// highest of English, French, German and Italian (English when it names none). Any other path
// under kRoot is not found.

#include <string>
#include <vector>

namespace httplib {
class Server;
} // namespace httplib

namespace localworld {

class HelpSite {
  public:
    static constexpr const char* kRoot = "/help";

    static void AddRoutes(httplib::Server& plain);
    // The page at `path` under kRoot in the language ("en", "fr", "de", "it"; English for
    // another); empty when there is none.
    static std::string Page(const std::string& path, const std::string& language);
    // Every page in the language.
    static std::vector<std::string> Pages(const std::string& language);
};

} // namespace localworld
