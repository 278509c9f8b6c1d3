// The fake side of the platform contract (tests/contract/platform_contract_test.cpp).
#pragma once

#include <functional>

#include "platform/fake/fake.h"

namespace tavrel::testing {

struct ContractSide {
    void SetUp() { fake::Reset(); }
    void TearDown() { fake::Reset(); }
    SurfaceHandle MakeSurface(int dpi, int width, int height) {
        return fake::CreateSurface(dpi, width, height);
    }
    void DestroySurface(SurfaceHandle dc) { fake::DestroySurface(dc); }

    // Dialogs: `action` runs with the next dialog of the layout once it has opened; Enter and
    // Esc as the user presses them.
    void WhileDialogOpen(int layoutId, std::function<void(WindowHandle)> action) {
        fake::WhileDialogOpen(layoutId, std::move(action));
    }
    void PressOk(WindowHandle dialog) { fake::PressOk(dialog); }
    void PressCancel(WindowHandle dialog) { fake::PressCancel(dialog); }
};

}  // namespace tavrel::testing
