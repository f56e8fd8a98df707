// The purchase report kept in the save folder until the game server answers it, read back
// and summed as the social hub's resend does.
#include "fuzz/FuzzEnvironment.h"
#include "game/store/PendingPurchaseReport.h"
#include "port/core/CheckedSum.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::Get();
    FuzzEnvironment::WriteFile(environment.SaveFolder() + "/" + PendingPurchaseReport::kFileName, data, size);
    std::string query;
    PendingPurchaseReport::Sale sale;
    if (PendingPurchaseReport::Read(&query, &sale))
        port::CheckedSum::Int32(sale.amount, sale.bonus, "amount + bonus");
    PendingPurchaseReport::Delete();
    return 0;
}
