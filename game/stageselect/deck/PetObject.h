#pragma once
// One card of the pet page's row: the pet's portrait, name and level in a frame, and the
// select button that chooses it. The pet record belongs to the player data.

#include "engine/platform/system/VtRect.h"

#include <memory>
#include <string>

class ButtonObject;
class SpriteDataManager;
class StringUnit;
struct PetRecord;

class PetObject {
  public:
    PetObject();
    virtual ~PetObject();
    PetObject(const PetObject&) = delete;
    PetObject& operator=(const PetObject&) = delete;

    // Places the card at (x, y) of the row and renders the pet's name; true.
    virtual bool Init(PetRecord* pet, double x, double y);
    virtual void Draw();
    virtual void Update() {}
    virtual void Release();
    // True when the select button took the touch.
    virtual bool Touch();
    // True once after a click of the select button.
    bool IsClicked();
    PetRecord* GetPet() const { return m_pet; }
    void SetSelected(bool on) { m_selected = on; }
    bool IsSelected() const { return m_selected; }
    void DrawDescription() const;
    // Forgets a press in progress (the row is being dragged).
    void ClearTouch();

    const VtRect& GetRect() const { return m_rect; }
    const std::string& GetName() const { return m_nameText; }
    const std::string& GetDescription() const { return m_description; }

  private:
    void DrawPortrait() const;
    void DrawLevel() const;

    VtRect m_rect;
    std::string m_nameText;
    StringUnit* m_name = nullptr;
    std::unique_ptr<ButtonObject> m_button;
    SpriteDataManager* m_pageSprites = nullptr;
    SpriteDataManager* m_portraitSprites = nullptr;
    PetRecord* m_pet = nullptr;
    bool m_selected = false;
    std::string m_description;
};
