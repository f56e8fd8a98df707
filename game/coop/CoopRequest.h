#pragma once
// Builds and reads the co-op requests. In this form only the instance exists.

class CoopRequest {
public:
    // Created on first use, never destroyed.
    static CoopRequest* GetInstance();

private:
    CoopRequest() = default;
};
