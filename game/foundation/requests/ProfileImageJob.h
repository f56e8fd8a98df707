#pragma once
// One queued profile-picture download of the social manager's frame-thread queue. It keeps
// the user's id text rather than the record, so a record deleted while the picture loads
// is looked up again (and not found) instead of being touched.

#include "engine/platform/net/VtHttpDownload.h"

#include <memory>
#include <string>

struct ProfileImageJob {
    std::string userId;
    std::string url;
    std::string fileName;
    // Game-clock seconds; 0 until started, resp. until the transfer ended or timed out.
    double startTime = 0.0;
    double endTime = 0.0;
    std::unique_ptr<VtHttpDownload> download;
};
