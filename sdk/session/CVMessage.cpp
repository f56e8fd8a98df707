/*
 * Renders a message record as a single line of text, writing absent values as "(null)" so that
 * they stand apart from empty ones, and the tag as JSON.
 */
#include "sdk/session/CVMessage.h"

#include "sdk/core/Custom.h"

std::string CVMessage::description() const
{
    return "<CVMessage : to(" + m_to.value_or("(null)") + "), templateId(" + m_templateId.value_or("(null)") +
           "), executeUrl(" + m_executeUrl.value_or("(null)") + "), nickname(" + m_nickname.value_or("(null)") +
           "), image(" + m_image.value_or("(null)") + "), message(" + m_message.value_or("(null)") + "), title(" +
           m_title.value_or("(null)") + "), tag(" +
           (m_tag.isNull() ? std::string("(null)") : Custom::getJsonString(m_tag).value_or("(null)")) + ")>";
}
