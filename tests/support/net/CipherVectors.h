#pragma once
// Known answers of the game-server envelope under the built-in key, written out by hand,
// so the production cipher and the fake server's cipher are pinned to the same bytes.

namespace testsupport {
namespace vectors {

constexpr const char* kKey = "rx_tallowmere_7184qvd";

constexpr const char* kShortPlain = "abc";
constexpr unsigned char kShortCipherBytes[] = {0xC5, 0xD4, 0xDB};
constexpr const char* kShortBase64 = "xdTb";

constexpr const char* kQuery = "?seq=5&level=7";
constexpr const char* kQueryJson = "{\n   \"level\" : \"7\",\n   \"seq\" : \"5\"\n}\n";
constexpr const char* kQueryBody = "param1=33yYf5SD2NHl3NmHkp9/WWhaYHuWhJKa0tnSjoypl4%2BalG/cQQ%3D%3D";

constexpr const char* kReplyXml = "<server><ret>1</ret><retmsg>ok</retmsg></server>";
constexpr const char* kReplyBase64 = "oOXd0erG3qqr6dLZsJabZqOdqK+y1tfszOfIqtvas5zX19nMqph2cKDpyeTuxOaf";

} // namespace vectors
} // namespace testsupport
