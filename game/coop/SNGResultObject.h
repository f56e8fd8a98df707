#pragma once
// One row of a co-op reward's ranking: rank, picture, nickname (gold on the player's own
// row) and rate.

#include "engine/platform/system/VtPoint.h"

#include <memory>

class SpriteDataManager;
class StringUnit;
struct SNGResultRecord;
struct SocialUser;

class SNGResultObject {
  public:
    static constexpr int kTopRankFont = 4;
    static constexpr int kRankFont = 1;

    SNGResultObject();
    virtual ~SNGResultObject();
    SNGResultObject(const SNGResultObject&) = delete;
    SNGResultObject& operator=(const SNGResultObject&) = delete;

    virtual bool Init(SpriteDataManager* sprites, std::unique_ptr<SNGResultRecord> record);
    // x the row's centre, y its top; returns where the next row goes.
    virtual VtPoint Draw(double x, double y);
    virtual void Update();
    virtual void Release() {}
    virtual bool Touch() { return false; }

    void SetRank(int rank) { m_rank = rank; }
    int GetRank() const { return m_rank; }
    static int RankFont(int rank) { return rank < 4 ? kTopRankFont : kRankFont; }
    const SNGResultRecord& GetRecord() const { return *m_record; }
    bool IsOwnRow() const { return m_ownRow; }
    SocialUser* GetUser() const { return m_user; }
    StringUnit* GetNickname() const { return m_nickname; }
    // The panel's ordering: a higher rate goes first.
    static bool RanksBefore(const std::unique_ptr<SNGResultObject>& a, const std::unique_ptr<SNGResultObject>& b);

  private:
    static constexpr int kRowAnimation = 23;
    static constexpr int kNameFontSize = 24;
    static constexpr int kCentred = 2;
    void FindUser();

    SpriteDataManager* m_sprites = nullptr;
    std::unique_ptr<SNGResultRecord> m_record;
    StringUnit* m_nickname = nullptr;
    SocialUser* m_user = nullptr;
    int m_rank = 0;
    bool m_ownRow = false;
};
