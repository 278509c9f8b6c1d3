// Settings file for the whole-window tests that walk the shipped volume: the reader at a fixed
// place and size (900x600 at 32,32), David CLM at 16 px, on a chosen article.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "settings/app_state.h"

namespace tavrel {

inline void WriteRegistry(int lesson) {
    const QString path =
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("Korvane/registry.reg");
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("Windows Registry Editor Version 5.00\n\n"
                              "[HKEY_CURRENT_USER\\Software\\Korvane\\Tavrel - 33]\n"
                              "\"FontName\"=\"David CLM\"\n\"FontSize\"=dword:00000010\n"
                              "\"Flags\"=dword:%1\n\"Lesson\"=dword:%2\n"
                              "\"Left\"=dword:00000020\n\"Top\"=dword:00000020\n"
                              "\"Width\"=dword:00000384\n\"Height\"=dword:00000258\n")
                   .arg(kDefaultFlags | kFlagChosenArticle, 8, 16, QLatin1Char('0'))
                   .arg(lesson, 8, 16, QLatin1Char('0'))
                   .toUtf8());
}

}  // namespace tavrel
