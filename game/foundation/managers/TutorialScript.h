#pragma once
// The tutorial script "tutorial.xml": the steps of each category, sorted by index, and the
// bubble texts by key, one per listed language. Owned by the tutorial manager, which keeps
// the steps' done flags on the steps themselves. Frame thread only.

#include "game/foundation/records/TutorialStep.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

class TutorialScript {
  public:
    using StepList = std::vector<std::unique_ptr<TutorialStep>>;

    // Reads the script; without one there are no steps. Categories 0-17 always have a list.
    void Load();
    bool IsLoaded() const { return m_loaded; }
    // Drops the steps; texts stay until a later read replaces them.
    void ClearSteps();
    // Null for a category without a list.
    const StepList* Steps(int category) const;
    const std::map<int, StepList>& GetCategories() const { return m_steps; }
    // The step's text in the player's language, or null.
    const std::string* FindText(const std::string& key) const;

  private:
    void ReadSteps(const TiXmlElement* data);
    void ReadTexts(const TiXmlElement* strings);

    std::map<std::string, std::vector<std::string>> m_texts;
    std::map<int, StepList> m_steps;
    bool m_loaded = false;
};
