// The Qt side of the platform contract (tests/contract/platform_contract_test.cpp): surfaces over
// images, the registry file in a folder of the test's own, the application's clipboard.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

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
    void PressOk(WindowHandle dialog) { Press(dialog, Qt::Key_Return); }
    void PressCancel(WindowHandle dialog) { Press(dialog, Qt::Key_Escape); }
    static void Press(WindowHandle dialog, Qt::Key key) {
        QWidget* w = qt::WidgetOf(dialog);
        if (!w) return;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w->focusWidget() ? w->focusWidget() : w, &press);
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray saved_;
};

}  // namespace tavrel::testing
