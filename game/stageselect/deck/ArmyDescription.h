#pragma once
// The selected army's name over its description, both rendered once into cached texts.
// The description's font shrinks with its length so longer texts still fit the box.

class CharacterProperty;
class StringUnit;

class ArmyDescription {
  public:
    ArmyDescription() = default;
    ~ArmyDescription();
    ArmyDescription(const ArmyDescription&) = delete;
    ArmyDescription& operator=(const ArmyDescription&) = delete;

    // False, and nothing built, without a record.
    bool Build(const CharacterProperty* record);
    // At the caller's translation.
    void Draw() const;
    void Release();
    // The record it was built for; null before.
    const CharacterProperty* GetRecord() const { return m_record; }

    // 15, 14 from 51 bytes, 13 from 71, 12 from 101.
    static int FontSizeFor(int byteLength);

  private:
    const CharacterProperty* m_record = nullptr;
    StringUnit* m_descriptionText = nullptr;
    StringUnit* m_nameText = nullptr;
};
