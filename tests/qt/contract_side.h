// The Qt side of the platform contract (tests/contract/platform_contract_test.cpp): surfaces over
// images, the registry file in a folder of the test's own, the application's clipboard.
#pragma once

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>

#include "platform/qt/qt_surface.h"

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

    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray saved_;
};

}  // namespace tavrel::testing
