// The social manager's profile-picture cache: files in "proflieimage/" of the save folder,
// fetched by a frame-thread queue or a worker pass and loaded as textures on demand.

#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/VtGraphicResourceManager2D.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/platform/files/VtDirectoryManager.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/files/VtSafePath.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/managers/Social.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/ProfileImageJob.h"
#include "game/foundation/requests/ProfileImageTransfer.h"
#include "game/foundation/ui/TimeManager.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>
#include <thread>

namespace {

// Spelled this way on disk too: every cache path in this file is built from this one constant, so
// changing it would leave the pictures already saved out of reach.
const char kPictureFolder[] = "proflieimage";
// Shared by both download paths: the worker hands it to Fetch, and the frame-thread queue measures
// it from the job's startTime.
constexpr double kTransferLimitSeconds = 20.0;
constexpr int kTransferTimeoutSeconds = 20;
// A finished queue job is kept at least this long after its endTime before
// UpdateProfileImageDownload erases it.
constexpr double kLingerSeconds = 3.0;
constexpr auto kWorkerLinger = std::chrono::seconds(5);
constexpr int kMostWaitingJobs = 4;

std::string SaveFolder()
{
    return UserDataManager::GetInstance()->GetSaveFolderPath();
}

std::string CacheName(const std::string& fileName)
{
    return std::string(kPictureFolder) + "/" + fileName;
}

// The picture's file name, or empty (logged) when the name may not become a file.
std::string AcceptedFileName(const SocialUser& user)
{
    if (VtSafePath::IsAcceptable(user.m_szImageFile, false))
        return user.m_szImageFile;
    VtDebug_Log("SocialManager : refused profile picture name");
    return std::string();
}

// The save folder is a parameter so that the worker thread can use the copy it was given at the
// start instead of asking UserDataManager.
bool IsCachedIn(const std::string& saveFolder, const std::string& fileName)
{
    return !SocialManager::IsFileMissing((saveFolder + "/" + CacheName(fileName)).c_str());
}

bool IsCached(const std::string& fileName)
{
    return IsCachedIn(SaveFolder(), fileName);
}

// Does nothing when the save folder itself does not exist, so the picture folder is never created
// without its parent.
void CreatePictureFolder()
{
    const std::string saveFolder = SaveFolder();
    if (!VtDirectoryManager::Exist(saveFolder.c_str()))
        return;
    if (!VtDirectoryManager::Exist(saveFolder.c_str(), kPictureFolder))
        VtDirectoryManager::Create(saveFolder.c_str(), kPictureFolder);
}

} // namespace

std::string SocialManager::GetProfileImageFolder()
{
    return SaveFolder() + "/" + kPictureFolder + "/";
}

// Tests by opening for reading, so a file that exists but cannot be opened counts as missing, and
// so does a null path.
bool SocialManager::IsFileMissing(const char* path)
{
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return true;
    std::fclose(file);
    return false;
}

// Two flags guard the worker. m_bDownloadRunning says that the pass should go on and may be
// cleared to stop it; m_workerAlive stays set until the thread is really at its end. Testing both
// keeps a second worker from starting beside one that was told to stop but has not left yet. With
// startWorker false only the folder is prepared.
void SocialManager::StartProfileImageDownload(bool startWorker)
{
    if (!m_network || !m_network->IsLogin() || m_bDownloadRunning.load())
        return;
    CreatePictureFolder();
    if (!startWorker || m_workerAlive.load())
        return;
    // Collected on the calling thread as copied strings, so the worker never touches a SocialUser
    // record that could change or be deleted under it.
    std::vector<ProfileImageTarget> targets = PicturesToFetch();
    if (targets.empty())
        return;
    // Both flags are set before the thread exists. The worker tests m_bDownloadRunning ahead of
    // its first target and would otherwise stop at once, and a store made later could overwrite
    // the false it writes at its end.
    m_bDownloadRunning.store(true);
    m_workerAlive.store(true);
    try {
        // The detached thread keeps using this object, which must therefore stay alive for as long
        // as m_workerAlive is true.
        std::thread(&SocialManager::ProfileImageWorker, this, SaveFolder(), std::move(targets)).detach();
    } catch (const std::system_error&) {
        VtDebug_Log("SocialManager : profile picture worker not started");
        // No thread will clear the flags in this case; left set, they would turn away each later
        // start.
        m_bDownloadRunning.store(false);
        m_workerAlive.store(false);
    }
}

// Records whose file is already cached become ready here; the rest go to the worker.
std::vector<ProfileImageTarget> SocialManager::PicturesToFetch()
{
    std::vector<ProfileImageTarget> targets;
    for (SocialUser* user : PictureUsers()) {
        if (!user || user->m_bImageReady || user->m_pszImageUrl.empty())
            continue;
        const std::string fileName = AcceptedFileName(*user);
        if (fileName.empty())
            continue;
        if (IsCached(fileName))
            user->m_bImageReady = true;
        else
            targets.push_back({user->m_szId, user->m_pszImageUrl, fileName});
    }
    return targets;
}

void SocialManager::ProfileImageWorker(std::string saveFolder, std::vector<ProfileImageTarget> targets)
{
    {
        // One transfer serves all targets. The inner block destroys it before the flags below are
        // cleared, so the next worker cannot start while this one still holds its transfer.
        ProfileImageTransfer transfer;
        for (const ProfileImageTarget& target : targets) {
            // Clearing the flag elsewhere ends the pass between two targets; the same flag is
            // handed to Fetch as a callback for the transfer in progress.
            if (!m_bDownloadRunning.load())
                break;
            DownloadUserImage(transfer, saveFolder, target);
        }
        // The pause comes before the flags are cleared, so the next pass can begin five seconds
        // after the last target at the earliest.
        std::this_thread::sleep_for(kWorkerLinger);
    }
    m_bDownloadRunning.store(false);
    // Cleared last because it is the worker's final access to the manager.
    m_workerAlive.store(false);
}

// Runs on the worker thread. A picture that is already on disk, or was fetched and saved now, is
// put on m_readyPictures for ApplyReadyPictures to hand to its record. A failed fetch or save
// returns without an entry, so the record stays not ready and the next PicturesToFetch lists it
// again.
void SocialManager::DownloadUserImage(ProfileImageTransfer& transfer, const std::string& saveFolder,
                                      const ProfileImageTarget& target)
{
    if (!IsCachedIn(saveFolder, target.fileName)) {
        std::vector<unsigned char> body;
        const auto outcome = transfer.Fetch(
            target.url, kTransferLimitSeconds, [this] { return m_bDownloadRunning.load(); }, &body);
        if (outcome != ProfileImageTransfer::Outcome::Received)
            return;
        const int saved = VtFile::GetInstance()->File_Save(saveFolder.c_str(), CacheName(target.fileName).c_str(),
                                                           body.data(), static_cast<long>(body.size()));
        if (saved != VtFile::kDone)
            return;
    }
    std::lock_guard<std::mutex> guard(m_readyLock);
    m_readyPictures.push_back(target);
}

// A record still holding the picture's address takes it; one deleted meanwhile is not found.
void SocialManager::ApplyReadyPictures()
{
    std::vector<ProfileImageTarget> ready;
    {
        std::lock_guard<std::mutex> guard(m_readyLock);
        // The swap keeps the lock short: the worker can go on adding entries while the records are
        // searched below.
        ready.swap(m_readyPictures);
    }
    for (const ProfileImageTarget& picture : ready) {
        SocialUser* user = FindUserById(picture.userId);
        if (user && user->m_pszImageUrl == picture.url)
            user->m_bImageReady = true;
    }
}

void SocialManager::RequestProfileImage(SocialUser* user)
{
    if (!user || user->m_bImageRequested)
        return;
    // Set before the address and the name are checked, so a record with an empty address or a
    // refused name is not examined again on each call. LoadProfileImage clears it when the cached
    // file turns out to be unusable.
    user->m_bImageRequested = 1;
    if (user->m_pszImageUrl.empty())
        return;
    const std::string fileName = AcceptedFileName(*user);
    if (fileName.empty())
        return;
    if (IsCached(fileName)) {
        user->m_bImageReady = true;
        return;
    }
    // The job copies id, address and file name instead of keeping the record's pointer;
    // FinishImageJob looks the record up again by id, since it may be gone by then.
    auto job = std::make_unique<ProfileImageJob>();
    job->userId = user->m_szId;
    job->url = user->m_pszImageUrl;
    job->fileName = fileName;
    m_imageJobs.push_back(std::move(job));
}

void SocialManager::UpdateProfileImageDownload()
{
    // Done before the early return, because the worker's results arrive even when the queue is
    // empty.
    ApplyReadyPictures();
    if (m_imageJobs.empty())
        return;
    const double now = TimeManager::GetInstance()->GetTotalTime();
    for (auto job = m_imageJobs.begin(); job != m_imageJobs.end();) {
        ProfileImageJob& current = **job;
        // Jobs are added at the back and started from the front, so the first one without a
        // download means that none behind it has been started either.
        if (!current.download)
            break;
        const bool idle = current.download->ObjectCanBedeletedByOwner();
        // An endTime of 0.0 marks a job that has not ended. A job that ended at 10.0 is erased by
        // the first update at 13.0 or later, and then only if its transfer can be deleted; a
        // cancelled transfer may need longer.
        if (current.endTime == 0.0) {
            FinishImageJob(&current, now);
        } else if (now - current.endTime >= kLingerSeconds && idle) {
            job = m_imageJobs.erase(job);
            continue;
        }
        ++job;
    }
    // Ended jobs that only linger are not counted. The count is tested after the start, so the
    // loop stops at the fifth unfinished job, which has itself been started by then.
    int waiting = 0;
    for (const std::unique_ptr<ProfileImageJob>& job : m_imageJobs) {
        if (!job->download)
            StartImageJob(job.get(), now);
        if (job->endTime == 0.0 && ++waiting > kMostWaitingJobs)
            break;
    }
}

void SocialManager::ClearProfileImageJobs()
{
    m_imageJobs.clear();
    // The lock covers only the ready list, which the worker also writes; the job queue is used by
    // the frame thread alone.
    std::lock_guard<std::mutex> guard(m_readyLock);
    m_readyPictures.clear();
}

void SocialManager::StartImageJob(ProfileImageJob* job, double now)
{
    job->startTime = now;
    // The presence of a download is what marks a job as started in UpdateProfileImageDownload.
    job->download = std::make_unique<VtHttpDownload>();
    job->download->URL_Set(job->url.c_str());
    job->download->TimeoutInterval_Set(kTransferTimeoutSeconds);
    job->download->Download_Start();
}

// A running job ends when its transfer stopped (with data only when it finished) or when
// it passed the limit, which cancels the transfer.
void SocialManager::FinishImageJob(ProfileImageJob* job, double now)
{
    VtHttpDownload& download = *job->download;
    if (!download.ObjectCanBedeletedByOwner()) {
        // A job started at 100.0 is cancelled by the first update after 120.0. Setting endTime
        // also means this method is not called for it again, so whatever a cancelled transfer had
        // received is never saved.
        if (now - job->startTime > kTransferLimitSeconds) {
            download.Download_Cancel();
            job->endTime = now;
        }
        return;
    }
    job->endTime = now;
    const int length = download.Buffer_GetTotalBytes();
    if (!download.Download_GetFinished() || !download.Buffer_Get() || length < 1)
        return;
    const int saved = VtFile::GetInstance()->File_Save(SaveFolder().c_str(), CacheName(job->fileName).c_str(),
                                                       download.Buffer_Get(), length);
    // The data is on disk now, and the job will linger for some seconds, so its buffer is given
    // back early.
    download.Buffer_Free();
    SocialUser* user = FindUserById(job->userId);
    // The file stays in the cache even if the record is gone or has a new address; only the ready
    // mark is withheld.
    if (saved == VtFile::kDone && user && user->m_pszImageUrl == job->url)
        user->m_bImageReady = true;
}

void SocialManager::LoadProfileImage(SocialUser* user)
{
    if (!user || !user->m_bImageReady || user->m_pImage)
        return;
    const std::string fileName = AcceptedFileName(*user);
    if (fileName.empty()) {
        // Only the ready mark is taken back here; the request mark is left as it is, unlike for a
        // damaged file below.
        user->m_bImageReady = false;
        return;
    }
    user->m_pImage = LoadCachedProfileImage(fileName);
    if (user->m_pImage)
        return;
    // Not a picture (an error page, a damaged file): fetched again by a later request.
    VtDebug_Log("SocialManager : profile picture %s is no image, deleted", fileName.c_str());
    // The file has to go before the marks are cleared: RequestProfileImage would find it in the
    // cache and declare the same damaged picture ready again.
    VtFile::GetInstance()->File_Delete(SaveFolder().c_str(), CacheName(fileName).c_str());
    user->m_bImageReady = false;
    user->m_bImageRequested = 0;
}

VtGraphicTexture2D* SocialManager::LoadCachedProfileImage(const std::string& fileName)
{
    return Social::LoadPicture(SaveFolder().c_str(), CacheName(fileName).c_str());
}

void SocialManager::ReleaseProfileImages()
{
    for (SocialUser* user : PictureUsers()) {
        if (!user || !user->m_pImage)
            continue;
        // Kept in a local because ForgetProfileImage sets the record's pointer to null. It clears
        // each record that shares the texture, so a later one in this loop is skipped and the
        // texture is not deleted twice.
        VtGraphicTexture2D* texture = user->m_pImage;
        VtGraphic2D::GetInstance()->ResourceManager().Image_Delete(texture);
        ForgetProfileImage(texture);
    }
}

// Compares the address only and never reads through it, so it can be called after the texture has
// been deleted. It also covers the third list, which PictureUsers leaves out.
void SocialManager::ForgetProfileImage(const VtGraphicTexture2D* texture)
{
    if (!m_network)
        return;
    auto forget = [texture](SocialUser* user) {
        if (user && user->m_pImage == texture)
            user->m_pImage = nullptr;
    };
    forget(m_network->GetMyUser());
    for (int index = 0; index < m_network->GetFriendCount(); ++index)
        forget(m_network->GetFriend(index));
    for (int index = 0; index < m_network->GetNonPlayingFriendCount(); ++index)
        forget(m_network->GetNonPlayingFriend(index));
    for (int index = 0; index < m_network->GetThirdListCount(); ++index)
        forget(m_network->GetThirdListUser(index));
}

std::vector<SocialUser*> SocialManager::PictureUsers() const
{
    if (!m_network)
        return {};
    // The own user comes first and may be null, as may other entries, so callers test each
    // pointer. The list is built anew on each call and reflects the network's current records.
    std::vector<SocialUser*> users{m_network->GetMyUser()};
    for (int index = 0; index < m_network->GetFriendCount(); ++index)
        users.push_back(m_network->GetFriend(index));
    for (int index = 0; index < m_network->GetNonPlayingFriendCount(); ++index)
        users.push_back(m_network->GetNonPlayingFriend(index));
    return users;
}

SocialUser* SocialManager::FindUserById(const std::string& id) const
{
    for (SocialUser* user : PictureUsers())
        if (user && id == user->m_szId)
            return user;
    return nullptr;
}
