/*
 * Turns a profile into text by walking one table, kFields, that pairs the names of a field with
 * its getter. description() joins the fields into a single line and print() logs them one by one,
 * both in table order.
 */
#include "sdk/community/CVProfile.h"

#include "port/core/PlatformLog.h"
#include "sdk/core/CVConfiguration.h"

namespace {

// Two names are needed because the outputs spell some fields differently, such as "nickname" and
// "Nickname".
struct Field {
    const char* descriptionName;
    const char* printName;
    const CVProfile::Text& (CVProfile::*get)() const;
};

// A new profile field needs a row here to appear in either output.
constexpr Field kFields[] = {
    {"nickname", "Nickname", &CVProfile::nickname},
    {"profileImageUrl", "ProfileImageUrl", &CVProfile::profileImageUrl},
    {"profileThumbnailImageUrl", "ProfileThumbnailImageUrl", &CVProfile::profileThumbnailImageUrl},
    {"aboutMe", "aboutMe", &CVProfile::aboutMe},
    {"phoneNumber", "phoneNumber", &CVProfile::phoneNumber},
    {"isAppUser", "IsAppUser", &CVProfile::isAppUser},
    {"pinId", "pinId", &CVProfile::pinId},
    {"hashedUserKey", "hashedUserKey", &CVProfile::hashedUserKey},
    {"messageBlocked", "messageBlocked", &CVProfile::messageBlocked},
    {"friendNickname", "friendNickname", &CVProfile::friendNickname},
    {"supportedDevice", "supportedDevice", &CVProfile::supportedDevice},
    {"messageUserKey", "messageUserKey", &CVProfile::messageUserKey},
};

} // namespace

std::string CVProfile::description() const
{
    std::string text = "<CVProfile : ";
    for (const Field& field : kFields) {
        // Comparing addresses finds the first row, which gets no separator before it.
        if (&field != kFields)
            text += ", ";
        text += std::string(field.descriptionName) + "(" + (this->*field.get)().value_or("(null)") + ")";
    }
    return text + ">";
}

void CVProfile::print() const
{
    if (!CVConfiguration::sharedConfiguration()->useLog())
        return;
    for (const Field& field : kFields) {
        const std::string line = std::string(field.printName) + ": " + (this->*field.get)().value_or("(null)");
        port::PlatformLog::Write(line.c_str());
    }
}
