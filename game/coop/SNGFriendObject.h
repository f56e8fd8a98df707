#pragma once
// One row of the co-op friends panel: the friend's level and nickname, the last connection,
// the level badge (or the friend's picture) and one or two buttons whose meaning the panel
// gives by section. The row owns the friend's record.

#include "engine/platform/system/VtPoint.h"
#include "game/foundation/resources/FacebookPictureCache.h"

#include <memory>

class ButtonObject;
class SNGFriendPanel;
class SpriteDataManager;
class StringUnit;
struct SNGFriendData;

class SNGFriendObject {
  public:
    static constexpr int kTwoButtonFirstFace = 47;
    static constexpr int kTwoButtonSecondFace = 49;
    static constexpr int kZeroStateFace = 51;
    static constexpr int kFlagFace = 53;
    static constexpr int kFriendFace = 55;

    SNGFriendObject();
    virtual ~SNGFriendObject();
    SNGFriendObject(const SNGFriendObject&) = delete;
    SNGFriendObject& operator=(const SNGFriendObject&) = delete;

    // Takes the record, renders the texts and creates the buttons; the panel is not kept.
    virtual bool Init(SpriteDataManager* sprites, std::unique_ptr<SNGFriendData> record, const SNGFriendPanel* panel);
    // Row anchor: centre x, top y; returns the next row's anchor.
    virtual VtPoint Draw(double x, double y);
    virtual void Update() {}
    virtual void Release();
    // True when one of the buttons took the touch.
    virtual bool Touch();
    // Places the buttons only (their touch areas follow) and returns the next anchor.
    VtPoint DrawButtonsOnly(double x, double y);
    // Once after a click: 0 the first button, 1 the second of a two-button row.
    bool IsButtonClicked(int index);

    SNGFriendData* GetData() const { return m_record.get(); }
    int GetButtonCount() const { return m_buttonCount; }
    const ButtonObject* GetButton(int index) const;
    // The face the button shows when not held.
    int GetFace(int index) const;
    StringUnit* GetNameText() const { return m_nameText; }
    StringUnit* GetConnectionText() const { return m_connectionText; }
    // Never set by the game; a row given one draws its texture instead of the badge.
    void SetPicture(const FacebookPictureCache::Entry* picture) { m_picture = picture; }

  private:
    static constexpr double kTextLeft = 80.0;
    static constexpr int kLeftAligned = 0;
    void MakeTexts();
    void MakeButtons();

    std::unique_ptr<SNGFriendData> m_record;
    SpriteDataManager* m_sprites = nullptr;
    const FacebookPictureCache::Entry* m_picture = nullptr;
    StringUnit* m_nameText = nullptr;
    StringUnit* m_connectionText = nullptr;
    std::unique_ptr<ButtonObject> m_buttons[2];
    int m_buttonCount = 0;
};
