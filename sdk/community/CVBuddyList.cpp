/*
 * Builds the debug text of both lists through one helper, which keeps an absent list apart from an
 * empty one.
 */
#include "sdk/community/CVBuddyList.h"

namespace {

std::string Described(const std::optional<CVUserList>& list)
{
    if (!list)
        return "(null)";
    // An empty list skips the loop and gives "(" and ")" on two lines. A null member is written as
    // "(null)" and does not end the walk.
    std::string text = "(\n";
    for (size_t i = 0; i < list->size(); ++i) {
        const std::shared_ptr<CVUser>& user = (*list)[i];
        text += "    " + (user ? user->description() : "(null)") + (i + 1 < list->size() ? ",\n" : "\n");
    }
    return text + ")";
}

} // namespace

std::string CVBuddyList::description() const
{
    return "<CVBuddyList : playedList(" + Described(m_playedList) + "), unPlayedList(" + Described(m_unPlayedList) +
           ")>";
}
