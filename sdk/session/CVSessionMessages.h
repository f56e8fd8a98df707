#pragma once
// The dispatcher's channel actions (0 a message, 1 a story post, 2 leaving the channel)
// and its channel-neutral senders: a message to a buddy in the configured channel's form
// and a Kakao story post.

#include "sdk/session/CVManager.h"

class CVSessionMessages {
  public:
    using ResultPtr = CVManager::ResultPtr;
    using Text = CVManager::Text;
    using Completion = CVManager::Completion;
    using ErrorCompletion = CVManager::ErrorCompletion;
    using ValueCompletion = CVManager::ValueCompletion;

    CVSessionMessages(CVManager& manager, CVSessionState& state);

    void execute_parameters_extra_channelCode_completion(int32_t type, const Json::Value& parameters,
                                                         const Json::Value& extra, const Text& channelCode,
                                                         ErrorCompletion completion);
    void execute_parameters_extraInfos_channelCode_completion(int32_t type, const Json::Value& parameters,
                                                              const Json::Value& extraInfos, const Text& channelCode,
                                                              ValueCompletion completion);
    void sendMessage_completion(const CVMessage& message, ErrorCompletion completion);
    void storyPost_completion(const Json::Value& parameters, ErrorCompletion completion);

  private:
    void WriteKakaoExecuteEvent(int32_t type, const Json::Value& parameters) const;

    CVManager& m_manager;
    CVSessionState& m_state;
};
