#pragma once
// Picks the player's language out of a multi-language text: fields separated by "|",
// field 0 for option 0 and options 3-7 for fields 0-4 (options 1 and 2 have none and give
// an empty text). A worker-thread object whose thread is never started.

#include "engine/platform/system/CThread.h"

#include <string>

class LanguageManager : public CThread {
  public:
    // Created on first use, never destroyed.
    static LanguageManager* GetInstance();

    // Clears `out`, then, for a non-null text, stores the field of the player's language option.
    void SelectLanguageText(const char* text, std::string& out) const;
    // Field n of a separated text; the whole text when it has fewer fields, "" for n < 0.
    static std::string GetTextField(const char* text, char separator, int n);
    // The field that language option holds.
    static int FieldForLanguageOption(int option);

    void Run() override {}

  private:
    LanguageManager() = default;
};
