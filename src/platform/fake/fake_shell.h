// Test controls of the fake shell family: addresses opened and the platform id.
#pragma once

#include <string>
#include <vector>

namespace tavrel::fake {

void SetPlatformId(int id);  // 2 unless a test says otherwise
const std::vector<std::string>& OpenedAddresses();
void FailOpenAddress(bool fail);
void ResetShell();

}  // namespace tavrel::fake
