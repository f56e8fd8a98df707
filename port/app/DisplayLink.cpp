#include "port/app/DisplayLink.h"

#include <algorithm>

#include <vector>

namespace port {
namespace {

std::vector<DisplayLink*>& LiveLinks()
{
    static std::vector<DisplayLink*> links;
    return links;
}

} // namespace

DisplayLink::DisplayLink(Target target) : m_target(std::move(target))
{
    LiveLinks().push_back(this);
}

DisplayLink::~DisplayLink()
{
    auto& links = LiveLinks();
    links.erase(std::remove(links.begin(), links.end(), this), links.end());
}

int DisplayLink::TickAll()
{
    // A target may destroy its own link (or create one): tick a snapshot of the links
    // alive now, skipping any that died meanwhile.
    const std::vector<DisplayLink*> snapshot = LiveLinks();
    int ticked = 0;
    for (DisplayLink* link : snapshot) {
        const auto& links = LiveLinks();
        if (std::find(links.begin(), links.end(), link) == links.end())
            continue;
        if (link->m_target)
            link->m_target();
        ++ticked;
    }
    return ticked;
}

int DisplayLink::LiveCount()
{
    return static_cast<int>(LiveLinks().size());
}

} // namespace port
