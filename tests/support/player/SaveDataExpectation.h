#pragma once
// The fake game server's side of the save upload: its replies, and a comparison of a
// decoded "save_data.php" parameter map with the values the player record holds, key by
// key, each list written out here from the record on its own.

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace testsupport {

class XmlReply;

class SaveDataExpectation {
  public:
    // "server" with "bySuccessUser".
    static XmlReply SaveDataReply(int bySuccessUser);
    // A well-formed document whose root is not "server".
    static std::string ReplyWithoutServer();

    // Every upload key with the record's value, the own id as "email", plus "language";
    // nothing else.
    static testing::AssertionResult ExpectSaveData(const std::map<std::string, std::string>& params,
                                                   const std::string& ownId);

    // The expected map itself.
    static std::map<std::string, std::string> Expected(const std::string& ownId);
};

} // namespace testsupport
