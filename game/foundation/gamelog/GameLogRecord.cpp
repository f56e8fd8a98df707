/*
 * Builds one log entry around a JSON writer it owns. The constructor stamps the local time, the
 * field methods each return the record so calls can be chained, and Send adds the closing fields,
 * turns the whole object into text and passes it on. Balances are read when their method is
 * called, so a record built after the player's data changes shows the new amounts.
 */
#include "game/foundation/gamelog/GameLogRecord.h"

#include "engine/platform/net/VtJSONWriter.h"
#include "game/foundation/bridges/VtCorvaneSLog.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"

#include <cstdlib>

namespace {

const PlayerValues& Values()
{
    return *UserDataManager::GetInstance()->GetPlayerValues();
}

} // namespace

GameLogRecord::GameLogRecord() : m_writer(new VtJSONWriter())
{
    m_writer->SetString("now", GameLogManager::GetInstance()->MakeTimeString());
}

GameLogRecord::~GameLogRecord() = default;

GameLogRecord& GameLogRecord::Int(const char* name, int value)
{
    m_writer->SetInt(name, value);
    return *this;
}

GameLogRecord& GameLogRecord::Text(const char* name, const char* text)
{
    m_writer->SetString(name, text ? text : "");
    return *this;
}

GameLogRecord& GameLogRecord::MyBlue()
{
    return Int("myblue", Values().leaf);
}

GameLogRecord& GameLogRecord::MyGold()
{
    return Int("mygold", Values().blue);
}

GameLogRecord& GameLogRecord::MyBerry()
{
    // Two balances are logged as one sum: 30 soul and 5 bonusSoul give 35.
    return Int("myberry", Values().soul + Values().bonusSoul);
}

GameLogRecord& GameLogRecord::Level()
{
    return Int("level", Values().level);
}

GameLogRecord& GameLogRecord::Exp()
{
    return Int("exp", Values().exp);
}

void GameLogRecord::Send(int logId, int detailId)
{
    char locale[GameLogManager::kLocaleBufferSize];
    GameLogManager::GetInstance()->GetLocaleId(locale);
    Text("ncountry", locale);
    Int("resultcode", 0);
    // The text is a heap buffer owned here, so it is freed once SendLog returns.
    char* text = m_writer->ToString();
    VtCorvaneSLog::GetInstance()->SendLog(logId, detailId, UserDataManager::GetInstance()->GetUserSeq(), text);
    std::free(text);
}
