#pragma once
// The parameters of one game-server request: ordered (name, text) pairs. Values are kept
// verbatim, so a value holding "&", "=" or "?" stays one member and cannot add or
// override a parameter. Setting a name again keeps its first position and takes the
// later value.

#include <string>
#include <utility>
#include <vector>

class RequestParams {
  public:
    using Pair = std::pair<std::string, std::string>;

    // The head of the player's requests: "seq" (the player's number), then "email".
    static RequestParams ForPlayer();

    RequestParams& Set(const char* name, const char* value);
    RequestParams& SetInt(const char* name, int value);
    // The values joined by "." ("" for none).
    RequestParams& SetIntList(const char* name, const std::vector<int>& values);

    // Reads "?name=value&name=value": "?" is dropped anywhere, the first "=" starts the
    // value and later ones are dropped, "&" ends a pair (even one with an empty name);
    // the last pair counts only with a name.
    static RequestParams FromQuery(const char* query);
    // The same for a query ToQuery wrote: "%XX" escapes in names and values are decoded.
    static RequestParams FromEncodedQuery(const char* query);

    // A JSON object of string members, as the engine's JSON writer prints it.
    std::string ToJson() const;
    // "?n=v&n=v" in insertion order, names and values percent-encoded; "" when empty.
    std::string ToQuery() const;

    const std::vector<Pair>& Pairs() const { return m_pairs; }

  private:
    std::vector<Pair> m_pairs;
};
