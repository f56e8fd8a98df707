#pragma once
// The purchase report kept in the save folder ("rrrrrr") until the game server has
// answered it, so a report cut short is sent again later. 10,000 bytes: the report's
// query text zero-padded to 5,000 bytes, each byte XORed with the low 8 bits of its
// position, then six little-endian int32 (sales index, sales type, price, won, amount,
// bonus), then zeros. One file serves every purchase screen, and a file already
// there is never overwritten: it holds a report that has not been answered yet.

#include <cstdint>
#include <string>

class RequestParams;

class PendingPurchaseReport {
  public:
    static constexpr const char* kFileName = "rrrrrr";
    static constexpr int kFileSize = 10000;
    static constexpr int kQueryBytes = 5000;

    struct Sale {
        int32_t salesIndex = 0;
        int32_t salesType = 0;
        int32_t price = 0;
        // The store price in won; screens without one repeat the price.
        int32_t won = 0;
        int32_t amount = 0;
        int32_t bonus = 0;
    };

    // False (and a log line) when a file is already there, the query does not fit or the
    // file could not be written.
    static bool Write(const RequestParams& params, const Sale& sale);
    // The kept query and sale. False (and a log line) when the file is shorter than the query
    // and the six values, or its first 5,000 unscrambled bytes hold no end of text.
    static bool Read(std::string* query, Sale* sale);
    static bool Exists();
    static void Delete();
};
