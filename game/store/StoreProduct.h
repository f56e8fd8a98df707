#pragma once
// One product of the store catalogue, as the start-up replies list it ("greeinapp").

#include <cstdint>
#include <string>

struct StoreProduct {
    int32_t idx = 0;
    std::string productId;
    std::string referenceName;
    std::string price;
    std::string quantity;
    std::string imageUrl;
    std::string description;
    std::string message;
};
