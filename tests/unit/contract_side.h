// The fake side of the platform contract (tests/contract/platform_contract_test.cpp).
#pragma once

#include <functional>
#include <string>

#include "platform/fake/fake.h"
#include "resources/dialog_layout.h"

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

    // Accessibility: a dialog window, and the names of the tree the reader gave it, as read.
    WindowHandle MakeDialogWindow() { return fake::MakeChildWindow(nullptr); }
    void DestroyDialogWindow(WindowHandle) {}
    std::vector<std::u16string> TreeNames(WindowHandle dialog) {
        std::vector<std::u16string> names;
        const AccessibleTreeSource* source = fake::AccessibleTreeOf(dialog);
        AccessibleTreeItem item{};
        for (int i = 0; source && i < source->count(); ++i)
            if (source->item(i, &item)) names.emplace_back(item.name);
        return names;
    }

    // Printing: a job on the page-setup block, and the pages the last job printed.
    PrintJobHandle OpenJob() {
        return OpenPrintJob(fake::kDefaultSetupBlock.data(),
                            static_cast<std::uint32_t>(fake::kDefaultSetupBlock.size()),
                            u"contract", nullptr);
    }
    // The page-setup dialog, answered through the reader's handlers: OK; OK refused first (the
    // platform finds the choices cannot print), then OK again; or Cancel.
    // How the next page-setup dialog is answered, and what a refused first OK did.
    enum class SetupAnswer { Ok, RefuseThenOk, Cancel };
    struct Refusal {
        bool stayedOpen = false;  // the dialog was still open after the refused OK
        std::u16string reason;    // the reason it showed
    };
    const Refusal& PageSetupRefusal() const { return refusal_; }
    void AnswerPageSetup(SetupAnswer answer) {
        refusal_ = {};
        fake::PageSetupAnswer given;
        given.ok = answer != SetupAnswer::Cancel;
        if (answer == SetupAnswer::RefuseThenOk) given.problem = u"no room across the page";
        fake::QueuePageSetupAnswers({given});
        fake::WhileDialogOpen(kPageSetupDialogId, [this, answer](WindowHandle dialog) {
            if (answer == SetupAnswer::Cancel) return fake::PressCancel(dialog);
            fake::PressOk(dialog);
            if (!fake::DialogEnded(dialog)) {
                refusal_.stayedOpen = true;
                if (!fake::PageSetupProblemsShown().empty())
                    refusal_.reason = fake::PageSetupProblemsShown().back();
                fake::PressOk(dialog);
            }
        });
    }
    int PrintedPages() {
        const auto& jobs = fake::PrintJobs();
        if (jobs.empty() || jobs.back().aborted || !jobs.back().documentEnded) return 0;
        return jobs.back().EndedPages();
    }
    // ---- the main window, as the user drives it
    // Opens the window and shows it at its first size (the fake's show is that first size).
    WindowHandle Show(const MainWindowClass& windowClass) {
        WindowHandle w = OpenMainWindow(windowClass);
        if (w) fake::ResizeClient(w, GetClientRect(w).right, GetClientRect(w).bottom);
        return w;
    }
    void Bind(WindowHandle, const Accelerator* table, int count) {
        fake::SetAccelerators(table, count);
    }
    void Press(WindowHandle w, Key key, Modifiers modifiers) { fake::Press(w, key, modifiers); }
    void Wheel(WindowHandle w, int delta) { fake::Wheel(w, delta); }
    void Click(WindowHandle w, int x, int y) { fake::Click(w, x, y); }
    void ChooseMenu(WindowHandle w, Command command) { fake::Choose(w, command); }
    void CloseBox(WindowHandle w) { fake::Close(w); }
    void ResizeClient(WindowHandle w, int width, int height) {
        fake::ResizeClient(w, width, height);
    }
    void LineDownArrow(WindowHandle w) { fake::ScrollBar(w, Scroll::LineDown); }
    int ScrollBarPosition(WindowHandle w) { return fake::ScrollBarOf(w).position; }
    void Settle() {}
    void Wait(int ms) { fake::AdvanceTime(std::uint64_t(ms)); }

    Refusal refusal_;
};

}  // namespace tavrel::testing
