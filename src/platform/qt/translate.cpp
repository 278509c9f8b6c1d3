// Translation of the interface texts on Qt (qt_translate.h).
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <string>

#include "platform/qt/qt_translate.h"

namespace tavrel::qt {
namespace {

// Installing a translator does not hand over ownership, so these keep both catalogues alive while
// they are in use. A null g_reader means no translation is loaded.
std::unique_ptr<QTranslator> g_reader, g_qt;

// The About box's version line carries the build's version: it is translated as "Version %1",
// so that a new version needs no new translation.
constexpr std::string_view kVersionLine = "Version " TAVREL_VERSION;

}  // namespace

QString Translate(const char* context, std::string_view text) {
    if (text.empty()) return QString();
    if (text == kVersionLine)
        return QCoreApplication::translate(context, "Version %1")
            .arg(QStringLiteral(TAVREL_VERSION));
    // A string_view need not end in a zero byte, which translate() relies on, hence the copy.
    const std::string source(text);
    return QCoreApplication::translate(context, source.c_str());
}

QString Translate(const char* context, std::u16string_view text) {
    const QByteArray utf8 =
        QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toUtf8();
    return Translate(context, std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

// The old translators go first, so a failed load leaves the source texts and a left-to-right
// layout, not the previous language.
bool LoadTranslationsFor(const QString& localeName) {
    UnloadTranslations();
    const QLocale locale(localeName);
    auto reader = std::make_unique<QTranslator>();
    // The program's own translations are built into it (":/i18n", made by lrelease).
    if (!reader->load(locale, QStringLiteral("tavrel-33"), QStringLiteral("_"),
                      QStringLiteral(":/i18n")))
        return false;
    QCoreApplication::installTranslator(reader.get());
    g_reader = std::move(reader);
    auto qtOwn = std::make_unique<QTranslator>();
    // Qt's own catalogue is optional: without it the function still returns true and only Qt's
    // built-in texts stay untranslated. Installed last, it is searched before the reader's.
    if (qtOwn->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qtOwn.get());
        g_qt = std::move(qtOwn);
    }
    QGuiApplication::setLayoutDirection(locale.textDirection());
    return true;
}

bool LoadTranslations() {
    return LoadTranslationsFor(QLocale::system().name());
}

void UnloadTranslations() {
    if (g_reader) QCoreApplication::removeTranslator(g_reader.get());
    if (g_qt) QCoreApplication::removeTranslator(g_qt.get());
    g_reader.reset();
    g_qt.reset();
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Asks the reader's catalogue directly, because Translate falls back to the source text and so
// cannot show that an entry is missing. The version line is looked up under the same "Version %1"
// key that Translate uses.
bool HasTranslation(const char* context, std::string_view text) {
    if (!g_reader) return false;
    const std::string source(text == kVersionLine ? std::string_view("Version %1") : text);
    return !g_reader->translate(context, source.c_str()).isEmpty();
}

}  // namespace tavrel::qt
