#pragma once
// The one table from popup type to popup class. Adding a popup takes its class, one row
// here and one PopupType. The game registers the table with PopupManager at start-up.

class PopupBase;

class PopupTable {
  public:
    // A new popup of that type, not yet created; null for a type outside the table.
    static PopupBase* Build(int type);
    // Makes PopupManager build its popups through this table.
    static void Register();
};
