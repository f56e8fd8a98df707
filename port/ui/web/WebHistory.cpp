/*
 * Keeps visited addresses and a current position; Push() cuts off what lies ahead, while MoveTo()
 * rewrites an entry in place.
 */
#include "port/ui/web/WebHistory.h"

namespace port {
namespace ui {

std::string WebHistory::At(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return "";
    return m_entries[static_cast<size_t>(index)];
}

void WebHistory::Push(const std::string& url)
{
    // At index 0 of three entries one stays; at -1 none does.
    m_entries.resize(static_cast<size_t>(m_index + 1));
    m_entries.push_back(url);
    m_index = static_cast<int>(m_entries.size()) - 1;
}

void WebHistory::MoveTo(int index, const std::string& url)
{
    if (index < 0 || index >= static_cast<int>(m_entries.size())) {
        Push(url);
        return;
    }
    m_entries[static_cast<size_t>(index)] = url;
    m_index = index;
}

} // namespace ui
} // namespace port
