/*
 * Keeps in memory, behind one mutex, the e-mail last logged in with under each account number.
 */
#include "tools/local_world/publisher/LoginSessions.h"

#include "tools/local_world/store/WorldRecords.h"

namespace localworld {

void LoginSessions::Open(const AccountRecord& account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A later login replaces the e-mail, so the earlier one no longer matches.
    m_emailBySeq[account.seq] = account.email;
}

bool LoginSessions::IsOpen(const AccountRecord& account) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_emailBySeq.find(account.seq);
    return found != m_emailBySeq.end() && found->second == account.email;
}

} // namespace localworld
