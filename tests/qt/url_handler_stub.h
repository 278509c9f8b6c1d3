// A stand-in for the desktop's URL handler: an executable "xdg-open" in a temporary folder put
// first on PATH, which writes each address it is given, byte for byte, as one line of a file. So
// a test sees exactly the string the program handed over, and no browser starts.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

namespace tavrel::qt_test {

class UrlHandlerStub {
  public:
    UrlHandlerStub() {
        savedPath_ = qgetenv("PATH");
        QFile script(dir_.filePath("xdg-open"));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + Log().toUtf8() + "\"\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        qputenv("PATH", dir_.path().toUtf8() + ":" + savedPath_);
    }
    ~UrlHandlerStub() { qputenv("PATH", savedPath_); }

    // The addresses handed over so far, once `count` of them have arrived (or after 5 s).
    std::vector<std::string> Addresses(std::size_t count = 1) const {
        QElapsedTimer timer;
        timer.start();
        QList<QByteArray> lines;
        do {
            QFile log(Log());
            lines.clear();
            if (log.open(QIODevice::ReadOnly)) {
                lines = log.readAll().split('\n');
                lines.removeAll(QByteArray());
            }
            if (static_cast<std::size_t>(lines.size()) >= count) break;
            QTest::qWait(20);
        } while (timer.elapsed() < 5000);
        return std::vector<std::string>(lines.begin(), lines.end());
    }

  private:
    QString Log() const { return dir_.filePath("opened.txt"); }
    QTemporaryDir dir_;
    QByteArray savedPath_;
};

}  // namespace tavrel::qt_test
