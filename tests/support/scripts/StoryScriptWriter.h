#pragma once
// Writes "story.xml": RESOURCES > DATA > STORY elements (WORLD, STAGE), each with one
// SCRIPT per page (SPRITE_INDEX, DIRECTION, the page's text).

#include <string>
#include <vector>

namespace testsupport {

class StoryScriptWriter {
  public:
    struct Page {
        int portrait;
        // 0 left, 1 right.
        int side;
        std::string text;
    };

    StoryScriptWriter& Story(int world, int stage, const std::vector<Page>& pages);
    std::string Document() const;

  private:
    std::string m_stories;
};

} // namespace testsupport
