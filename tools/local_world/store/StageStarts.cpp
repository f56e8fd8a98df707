/*
 * Stores one row per player for the latest stage start. Begin writes the row, Latest reads it, and
 * the two Put methods fill in its answers later, so Begin has to come first.
 */
#include "tools/local_world/store/StageStarts.h"

#include "tools/local_world/store/SqliteStatement.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

// Replacing the whole row also blanks both answers, so those of an earlier battle cannot be
// returned for the new one. This relies on seq being the table's key.
void StageStarts::Begin(int seq, int64_t world, int64_t stage, int64_t started)
{
    SqliteStatement(m_store.Connection(), "INSERT OR REPLACE INTO stage_starts"
                                          " (seq, world, stage, started, result_answer, items_answer)"
                                          " VALUES (?, ?, ?, ?, '', '')")
        .Bind(1, seq)
        .Bind(2, world)
        .Bind(3, stage)
        .Bind(4, started)
        .Run();
}

std::optional<StageStartRecord> StageStarts::Latest(int seq)
{
    SqliteStatement statement(m_store.Connection(), "SELECT world, stage, started, result_answer, items_answer"
                                                    " FROM stage_starts WHERE seq = ?");
    statement.Bind(1, seq);
    if (!statement.Step())
        return std::nullopt;
    return StageStartRecord{statement.Int(0), statement.Int(1), statement.Int(2), statement.Text(3), statement.Text(4)};
}

// An UPDATE, so for a player without a start it changes no row and reports nothing. The items
// answer is left as it was.
void StageStarts::PutResultAnswer(int seq, const std::string& document)
{
    SqliteStatement(m_store.Connection(), "UPDATE stage_starts SET result_answer = ? WHERE seq = ?")
        .Bind(1, document)
        .Bind(2, seq)
        .Run();
}

void StageStarts::PutItemsAnswer(int seq, const std::string& document)
{
    SqliteStatement(m_store.Connection(), "UPDATE stage_starts SET items_answer = ? WHERE seq = ?")
        .Bind(1, document)
        .Bind(2, seq)
        .Run();
}

} // namespace localworld
