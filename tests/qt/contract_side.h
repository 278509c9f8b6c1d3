// The Qt side of the platform contract (tests/contract/*.cpp): surfaces over images, the registry
// file in a folder of the test's own, the application's clipboard, the real main window.
#pragma once

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <memory>

#include "export/print.h"
#include "platform/memory.h"
#include "platform/printing.h"
#include "platform/qt/dialog_host.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/qt_window.h"

namespace tavrel::testing {

struct ContractSide {
    void SetUp() {
        dir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir_->isValid());
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir_->path().toUtf8());
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() {
        qputenv("XDG_CONFIG_HOME", saved_);
        QGuiApplication::clipboard()->clear();
    }
    SurfaceHandle MakeSurface(int dpi, int width, int height) {
        return qt::CreateImageSurface(QSize(width, height), 1.0, dpi);
    }
    void DestroySurface(SurfaceHandle dc) { qt::DestroySurface(dc); }

    // Dialogs: `action` runs with the modal dialog once it shows; Enter and Esc as key presses.
    void WhileDialogOpen(int, std::function<void(WindowHandle)> action) {
        QTimer::singleShot(0, [action] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            action(qt::HandleOf(modal));
        });
    }
    void PressOk(WindowHandle dialog) { SendKey(dialog, Qt::Key_Return); }
    void PressCancel(WindowHandle dialog) { SendKey(dialog, Qt::Key_Escape); }

    // Accessibility: a dialog window, and the names of the tree the reader gave it as a screen
    // reader reads them: the dialog's first child, the tree, and its entries.
    WindowHandle MakeDialogWindow() { return qt::HandleOf(new QDialog); }
    void DestroyDialogWindow(WindowHandle dialog) { delete qt::WidgetOf(dialog); }
    std::vector<std::u16string> TreeNames(WindowHandle dialog) {
        std::vector<std::u16string> names;
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(qt::WidgetOf(dialog));
        QAccessibleInterface* tree = window ? window->child(0) : nullptr;
        if (!tree || tree->role() != QAccessible::Tree) return names;
        for (int i = 0; i < tree->childCount(); ++i)
            names.push_back(tree->child(i)->text(QAccessible::Name).toStdU16String());
        return names;
    }

    // Printing: a job on "Print to PDF file" (the page-setup dialog answered by its hook), and
    // the pages of the file the last job wrote (0 when it wrote none).
    PrintJobHandle OpenJob() {
        pdf_ = dir_->filePath(QStringLiteral("contract.pdf"));
        QFile::remove(pdf_);
        const QString file = pdf_;
        qt::SetPageSetupHook([file](QDialog* box) {
            auto* destination = box->findChild<QComboBox*>(QStringLiteral("destination"));
            auto* name = box->findChild<QLineEdit*>(QStringLiteral("file"));
            if (!destination || !name) return box->reject();
            destination->setCurrentIndex(destination->count() - 1);  // "Print to PDF file"
            name->setText(file);
            box->accept();
        });
        PageSetup setup{};
        setup.margins = {1000, 1000, 1000, 1000};
        const bool ok = PageSetupDialog(&setup);
        qt::SetPageSetupHook({});
        if (!ok) return nullptr;
        PrintJobHandle job = OpenPrintJob(setup.setupOut, setup.setupOutSize, u"contract", nullptr);
        RtFree(setup.setupOut);
        return job;
    }
    // The page-setup dialog, answered on screen with its buttons: OK on a PDF file; OK first on
    // margins that leave no room across the page, then on ones that do; or Cancel.
    // How the next page-setup dialog is answered, and what a refused first OK did.
    enum class SetupAnswer { Ok, RefuseThenOk, Cancel };
    struct Refusal {
        bool stayedOpen = false;  // the dialog was still open after the refused OK
        std::u16string reason;    // the reason it showed
    };
    const Refusal& PageSetupRefusal() const { return refusal_; }
    void AnswerPageSetup(SetupAnswer answer) {
        refusal_ = {};
        pdf_ = dir_->filePath(QStringLiteral("contract.pdf"));
        const QString file = pdf_;
        WhileDialogOpen(kPageSetupDialogId, [this, answer, file](WindowHandle dialog) {
            auto* box = qobject_cast<QDialog*>(qt::WidgetOf(dialog));
            ASSERT_NE(box, nullptr);
            auto* buttons = box->findChild<QDialogButtonBox*>();
            auto* destination = box->findChild<QComboBox*>(QStringLiteral("destination"));
            auto* name = box->findChild<QLineEdit*>(QStringLiteral("file"));
            auto* left = box->findChild<QSpinBox*>(QStringLiteral("marginLeft"));
            auto* problem = box->findChild<QLabel*>(QStringLiteral("problem"));
            ASSERT_TRUE(buttons && destination && name && left && problem);
            if (answer == SetupAnswer::Cancel)
                return buttons->button(QDialogButtonBox::Cancel)->click();
            destination->setCurrentIndex(destination->count() - 1);  // "Print to PDF file"
            name->setText(file);
            if (answer == SetupAnswer::RefuseThenOk) {
                left->setValue(20000);
                buttons->button(QDialogButtonBox::Ok)->click();
                refusal_.stayedOpen = box->isVisible() && qt::DialogResult(box) == 0;
                if (!problem->isHidden()) refusal_.reason = problem->text().toStdU16String();
                left->setValue(1000);
            }
            buttons->button(QDialogButtonBox::Ok)->click();
        });
    }
    int PrintedPages() {
        if (!QFile::exists(pdf_)) return 0;
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf_});
        if (!info.waitForFinished(30000)) return -1;
        for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
            if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
        return -1;
    }
    QString pdf_;
    Refusal refusal_;
    static void SendKey(WindowHandle dialog, Qt::Key key) {
        QWidget* w = qt::WidgetOf(dialog);
        if (!w) return;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w->focusWidget() ? w->focusWidget() : w, &press);
    }

    // ---- the main window, as the user drives it: Qt events into the real widgets
    WindowHandle Show(const MainWindowClass& windowClass) {
        WindowHandle w = OpenMainWindow(windowClass);
        qt::MainWindow* main = qt::MainWindowOf(w);
        if (main == nullptr) return w;
        main->show();
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
        EXPECT_TRUE(QTest::qWaitForWindowActive(main));
        return w;
    }
    void Bind(WindowHandle w, const Accelerator* table, int count) {
        qt::MainWindowOf(w)->InstallAccelerators(table, count);
    }
    void Press(WindowHandle w, Key key, Modifiers modifiers) {
        Qt::KeyboardModifiers held;
        if ((modifiers & Modifiers::Shift) != Modifiers::None) held |= Qt::ShiftModifier;
        if ((modifiers & Modifiers::Control) != Modifiers::None) held |= Qt::ControlModifier;
        if ((modifiers & Modifiers::Alt) != Modifiers::None) held |= Qt::AltModifier;
        QTest::keyClick(qt::MainWindowOf(w), static_cast<Qt::Key>(qt::QtKeyOf(key)), held);
    }
    void Wheel(WindowHandle w, int delta) {
        QWidget* view = qt::MainWindowOf(w)->view();
        const QPointF at(view->width() / 2.0, view->height() / 2.0);
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }
    void Click(WindowHandle w, int x, int y) {
        QTest::mouseClick(qt::MainWindowOf(w)->view(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(x, y));
    }
    void ChooseMenu(WindowHandle w, Command command) {
        for (QAction* a : qt::MainWindowOf(w)->ActionsFor(command)) return a->trigger();
    }
    void CloseBox(WindowHandle w) { qt::MainWindowOf(w)->close(); }
    // The user drags the frame until the client area is width x height.
    void ResizeClient(WindowHandle w, int width, int height) {
        qt::MainWindow* main = qt::MainWindowOf(w);
        const QSize client = main->view()->size();
        main->resize(main->width() + width - client.width(),
                     main->height() + height - client.height());
        EXPECT_TRUE(QTest::qWaitFor(
            [main, width, height] { return main->view()->size() == QSize(width, height); }));
    }
    void LineDownArrow(WindowHandle w) {
        qt::MainWindowOf(w)->scrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    int ScrollBarPosition(WindowHandle w) { return qt::MainWindowOf(w)->scrollBar()->value(); }
    // Lets a window that went finish going.
    void Settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Lets the message loop run for `ms` milliseconds (timers fire on the way).
    void Wait(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray saved_;
};

}  // namespace tavrel::testing
