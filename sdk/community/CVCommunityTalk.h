#pragma once
// The community client's talk messages (a new talk group per message, then the message
// into it), the game's activation on the community service, and the channel execute
// requests, which go to the channel access after the Facebook session check. Owned by its
// client, whose pending requests keep it alive. Main thread.

#include "sdk/community/CVCommunity.h"

#include <json/value.h>

class CVCommunityTalk {
  public:
    using ResultCompletion = CVCommunity::ResultCompletion;
    using TalkGroupCompletion = CVCommunity::TalkGroupCompletion;
    using CodeCompletion = CVCommunity::CodeCompletion;
    using ExecuteInfoCompletion = CVCommunity::ExecuteInfoCompletion;
    using ResultPtr = CVCommunity::ResultPtr;
    using Text = CVCommunity::Text;

    explicit CVCommunityTalk(CVCommunity& community) : m_community(community) {}

    void sendTalk_message_object_completion(const Text& userKey, const Text& message, const Json::Value& object,
                                            ResultCompletion completion);
    void makeTalkGroup_completion(const Text& userKey, TalkGroupCompletion completion);
    void sendMessage_groupSeq_contentType_object_completion(const Text& content, const Text& groupSeq, int contentType,
                                                            const Json::Value& object, ResultCompletion completion);
    void setActivate_completion(bool activate, CodeCompletion completion);
    void execute_parameters_extra_channelCode_completion(int type, const Json::Value& parameters,
                                                         const Json::Value& extra, const Text& channel,
                                                         ResultCompletion completion);
    void execute_parameters_extraInfos_channelCode_completion(int type, const Json::Value& parameters,
                                                              const Json::Value& extra, const Text& channel,
                                                              ExecuteInfoCompletion completion);

  private:
    CVCommunity& m_community;
};
