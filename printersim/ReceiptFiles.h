#pragma once
// Receipt pictures as files: one at a given path, or the next free DIR\receipt-NNN.bmp of
// the --receipts folder (numbers never reused, so earlier runs' receipts stay).
#include <string>

#include "Receipt.h"

namespace printersim {

// Draws and writes the receipt. "receipt PATH WxH" when written, else "receipt PATH: error N".
// `ok` tells which.
std::string SaveReceipt(const Receipt& receipt, const std::string& path, bool& ok);

class ReceiptFolder {
public:
    explicit ReceiptFolder(std::string dir) : dir_(std::move(dir)) {}
    bool Empty() const { return dir_.empty(); }
    // The first DIR\receipt-NNN.bmp from the last one taken on that does not exist yet.
    std::string NextPath();

private:
    std::string dir_;
    unsigned number_ = 0;
};

}  // namespace printersim
