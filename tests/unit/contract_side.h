// The fake side of the platform contract (tests/contract/platform_contract_test.cpp).
#pragma once

#include "platform/fake/fake.h"

namespace tavrel::testing {

struct ContractSide {
    void SetUp() { fake::Reset(); }
    void TearDown() { fake::Reset(); }
    SurfaceHandle MakeSurface(int dpi, int width, int height) {
        return fake::CreateSurface(dpi, width, height);
    }
    void DestroySurface(SurfaceHandle dc) { fake::DestroySurface(dc); }
};

}  // namespace tavrel::testing
