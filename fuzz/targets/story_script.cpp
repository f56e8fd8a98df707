// The downloaded story script ("bin/story_en.xml" in the save folder): the story of world 1,
// stage 2 started for a player without a seen file, then its pages turned.
#include "fuzz/FuzzEnvironment.h"
#include "game/foundation/managers/Social.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/StoryManager.h"
#include "game/foundation/player/SocialUser.h"

#include <cstdio>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzEnvironment& environment = FuzzEnvironment::Get();
    FuzzEnvironment::WriteFile(environment.SaveFolder() + "/bin/story_en.xml", data, size);
    SocialManager* social = SocialManager::GetInstance();
    if (!social->GetMyUser()) {
        auto me = std::make_unique<SocialUser>();
        me->SetId("fuzzer");
        me->m_nKind = SocialUser::kOwnUser;
        social->GetNetwork()->AddUser(std::move(me));
    }
    std::remove((environment.SaveFolder() + "/storysav/fuzzer_story.sav").c_str());
    StoryManager* story = StoryManager::GetInstance();
    story->Initialize();
    story->Start(1, 2, true);
    story->GetPageCount();
    return 0;
}
