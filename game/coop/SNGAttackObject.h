#pragma once
// One row of the co-op attack list: the owner's picture and name, world and stage, the
// boss's HP bar, participants, remaining time or a finished stamp, the action button
// (join, or collect the reward) and the participant button that opens the participants.

#include "engine/platform/system/VtPoint.h"

#include <memory>

class ButtonObject;
class SNGAttackFriends;
class SNGAttackPanel;
class SpriteDataManager;
class StringUnit;
struct SNGAttackData;
struct SNGJoinMember;
struct SocialUser;

class SNGAttackObject {
  public:
    static constexpr int kLabelSize = 128;

    SNGAttackObject();
    virtual ~SNGAttackObject();
    SNGAttackObject(const SNGAttackObject&) = delete;
    SNGAttackObject& operator=(const SNGAttackObject&) = delete;

    // Takes the record; false (and nothing taken) unless all three are given.
    virtual bool Init(SpriteDataManager* panelSprites, SpriteDataManager* rowSprites,
                      std::unique_ptr<SNGAttackData> record);
    // Row anchor x, top y; returns the next row's anchor.
    virtual VtPoint Draw(double x, double y);
    virtual VtPoint DrawButtonsOnly(double x, double y);
    virtual void Update();
    virtual void Release();
    virtual bool Touch();

    bool IsActionClicked();
    // Flips the participant-list flag when the participant button was clicked.
    bool IsJoinListToggled();
    void SetJoinListShown(bool shown) { m_joinListShown = shown; }
    bool IsJoinListShown() const { return m_joinListShown; }
    SNGAttackData* GetData() const { return m_record.get(); }
    void AddJoinMember(SNGAttackPanel* panel, const SNGJoinMember& member);
    SNGAttackFriends* GetJoinList() const { return m_joinList.get(); }
    void ClearButtons();

    const char* GetLabel() const { return m_label; }
    SocialUser* GetOwner() const { return m_owner; }
    double GetHeight() const { return m_size.y; }
    // The remaining seconds, never below 0.
    int GetRemainingSeconds() const;
    // "hh:mm:ss" of the remaining seconds.
    static void FormatRemaining(int seconds, char* out, int capacity);
    // The fill's shift to the right: the missing HP's share of the bar width.
    static double FillShift(int hpIs, int hpMax, double barWidth);
    const ButtonObject* GetActionButton() const { return m_actionButton.get(); }
    const ButtonObject* GetJoinButton() const { return m_joinButton.get(); }

  private:
    static constexpr int kLeftAligned = 0;
    static constexpr int kNameFontSize = 23;
    static constexpr int kCentred = 2;
    void MakeLabel();
    void FindOwner();
    void PlaceButtons(double x, double y);
    void DrawBar(double x, double c) const;
    void DrawCounts(double x, double c) const;
    void DrawOwner(double x, double y, double c) const;
    void DrawButtonFaces() const;

    std::unique_ptr<SNGAttackData> m_record;
    SpriteDataManager* m_panelSprites = nullptr;
    SpriteDataManager* m_rowSprites = nullptr;
    char m_label[kLabelSize] = {};
    std::unique_ptr<ButtonObject> m_actionButton;
    SocialUser* m_owner = nullptr;
    double m_createdAt = 0.0;
    double m_elapsed = 0.0;
    StringUnit* m_nickname = nullptr;
    StringUnit* m_labelText = nullptr;
    std::unique_ptr<ButtonObject> m_joinButton;
    bool m_joinListShown = false;
    std::unique_ptr<SNGAttackFriends> m_joinList;
    VtPoint m_size;
};
