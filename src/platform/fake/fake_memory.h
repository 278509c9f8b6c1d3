// Test controls of the fake memory family: make allocations fail on purpose.
#pragma once

#include <cstddef>

namespace tavrel::fake {

// The next `skip` allocations succeed, then the following `count` fail (count < 0: all fail).
void FailAllocations(int skip, int count = 1);
// Every allocation of at least `size` bytes fails (0 turns the rule off).
void FailAllocationsOfAtLeast(std::size_t size);
// The reserve held now (0: none), and how often one was given back since the last reset.
std::size_t HeldReserve();
int ReserveReleases();
// Back to allocations that always succeed (and no reserve).
void ResetAllocations();
// Allocations asked for since the last reset (successful or not).
int AllocationCount();

}  // namespace tavrel::fake
