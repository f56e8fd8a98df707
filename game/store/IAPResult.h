#pragma once
// The outcome of one billing-library operation: a code (0 success) and its message.

#include <string>

class IAPResult {
  public:
    enum Code {
        kSuccess = 0,
        kNotSupported = 1,
        kInvalidParameter = 2,
        kInvalidItem = 8,
        kIncomplete = 9,
    };

    IAPResult(int response, std::string message) : response_(response), message_(std::move(message)) {}
    // The code with the library's own message for it.
    static IAPResult Of(Code code);

    int getResponse() const { return response_; }
    const std::string& getMessage() const { return message_; }
    bool isSuccess() const { return response_ == kSuccess; }

  private:
    int response_;
    std::string message_;
};
