#pragma once
// One row of the co-op friend-search panel: a found or recommended player (or a Facebook
// friend to invite) with level badge or picture, a name line and one button whose meaning
// the panel gives by section. The row owns the player's record.

#include "engine/platform/system/VtPoint.h"
#include "game/foundation/resources/FacebookPictureCache.h"

#include <memory>

class ButtonObject;
class SpriteDataManager;
class StringUnit;
struct SNGSearchData;

class SNGSearchObject {
  public:
    static constexpr int kRegistryFace = 38;
    static constexpr int kInviteFace = 36;

    SNGSearchObject();
    virtual ~SNGSearchObject();
    SNGSearchObject(const SNGSearchObject&) = delete;
    SNGSearchObject& operator=(const SNGSearchObject&) = delete;

    // A picture entry (a Facebook friend) gives the name; otherwise the level and nickname.
    virtual bool Init(SpriteDataManager* sprites, const FacebookPictureCache::Entry* picture,
                      std::unique_ptr<SNGSearchData> record);
    // Row anchor: centre x, top y; returns the next row's anchor.
    virtual VtPoint Draw(double x, double y);
    virtual void Update() {}
    virtual void Release();
    virtual bool Touch();
    // Places the button only (its touch area follows) and returns the next anchor.
    VtPoint DrawButtonsOnly(double x, double y);
    bool IsButtonClicked();
    void ClearButton();

    SNGSearchData* GetData() const { return m_record.get(); }
    const ButtonObject* GetButton() const { return m_button.get(); }
    // The face the button shows when not held.
    int GetFace() const;
    StringUnit* GetNameText() const { return m_nameText; }

  private:
    static constexpr double kTextLeft = 85.0;
    static constexpr int kLeftAligned = 0;
    std::unique_ptr<SNGSearchData> m_record;
    SpriteDataManager* m_sprites = nullptr;
    const FacebookPictureCache::Entry* m_picture = nullptr;
    StringUnit* m_nameText = nullptr;
    std::unique_ptr<ButtonObject> m_button;
};
