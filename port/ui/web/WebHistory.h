#pragma once
// The pages a web view has shown, oldest first, and the one it shows now. An entry is the
// address a finished load ended on.

#include <string>
#include <vector>

namespace port {
namespace ui {

class WebHistory {
  public:
    const std::vector<std::string>& Entries() const { return m_entries; }
    // The entry shown now; -1 before the first page.
    int Index() const { return m_index; }
    bool IsEmpty() const { return m_entries.empty(); }
    // The address of an entry; "" outside the list.
    std::string At(int index) const;

    // A new page after the one shown: the entries ahead of it are dropped.
    void Push(const std::string& url);
    // Shows an existing entry again, which now ends on `url`.
    void MoveTo(int index, const std::string& url);

  private:
    std::vector<std::string> m_entries;
    int m_index = -1;
};

} // namespace ui
} // namespace port
