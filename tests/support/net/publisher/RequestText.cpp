/*
 * Small stateless helpers for picking request text apart; each reports a failed match or parse
 * through its return value.
 */
#include "tests/support/net/publisher/RequestText.h"

#include <memory>
#include <sstream>

namespace testsupport {

bool RequestText::StartsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares unequal, so it needs no length check of its own.
    return text.compare(0, prefix.size(), prefix) == 0;
}

Json::Value RequestText::ParseJson(const std::string& text)
{
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    // A failed parse can leave a partly filled value behind, so a fresh null is returned instead.
    return reader->parse(text.data(), text.data() + text.size(), &value, nullptr) ? value : Json::Value();
}

std::string RequestText::QueryValue(const std::string& query, const std::string& name)
{
    std::istringstream pieces(query);
    std::string piece;
    while (std::getline(pieces, piece, '&')) {
        const size_t equals = piece.find('=');
        // The first piece with the name wins, and pieces without an equals sign are skipped. The
        // value runs to the end of the piece with no percent-decoding: "a=1=2" gives "1=2" for a.
        if (equals != std::string::npos && piece.substr(0, equals) == name)
            return piece.substr(equals + 1);
    }
    return "";
}

} // namespace testsupport
