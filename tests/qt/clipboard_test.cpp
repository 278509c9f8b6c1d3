// Copy and Append on the real QClipboard: an article of the test volume goes out as text/plain or
// as RTF under text/rtf (and its two aliases), and Append reads back what another program left.
// The RTF documents are kept as test artefacts, for a look in a word processor.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <string>

#include "content/article_format.h"
#include "content/records.h"
#include "export/clipboard.h"
#include "export/rtf_writer.h"
#include "platform/qt/qt_surface.h"
#include "settings/app_state.h"
#include "view/text_view.h"

namespace tavrel {
namespace {

const char* const kRtfTypes[] = {"text/rtf", "text/richtext", "application/rtf"};

class QtClipboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearAppState();
        g_app.font = {u"David", 12, 1488};
        g_app.Flags = kDefaultFlags;
        dc_ = qt::CreateImageSurface(QSize(200, 100));
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        DestroyTextView(view_, true);
        qt::DestroySurface(dc_);
        FreeConvBuffer();
        QGuiApplication::clipboard()->clear();
    }
    void Copy(int article, bool append) {
        DestroyTextView(view_, true);
        view_ = CreateTextView(dc_, nullptr, g_app.font, 0);
        view_->text = LoadRecord(article, nullptr);
        ASSERT_NE(view_->text, nullptr);
        CopyArticle(view_, append);
    }
    static const QMimeData* Mime() { return QGuiApplication::clipboard()->mimeData(); }
    static std::string Rtf() { return Mime()->data("text/rtf").toStdString(); }
    static void KeepArtefact(const char* name, const std::string& bytes) {
        const QString dir = QStringLiteral(TAVREL_ARTEFACT_DIR);
        QDir().mkpath(dir);
        QFile f(dir + "/" + name);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), qint64(bytes.size()));
    }

    SurfaceHandle dc_ = nullptr;
    TextView* view_ = nullptr;
};

TEST_F(QtClipboardTest, EightBitBaseGoesOutAsPlainTextAlone) {
    g_app.font.FontAsciiBase = 224;
    Copy(2, false);
    ASSERT_NE(Mime(), nullptr);
    EXPECT_TRUE(Mime()->hasText());
    for (const char* type : kRtfTypes) EXPECT_FALSE(Mime()->hasFormat(type)) << type;
    const QString text = Mime()->text();
    EXPECT_TRUE(text.contains("\r\nLatin line, centred, without a gap\r\nLatin Line In Bold\r\n"));
    EXPECT_TRUE(text.contains(QString(74, '-') + "\r\n"));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GE(text.at(0).unicode(), 0xE0);  // the title's letters at the 8-bit base
    EXPECT_LE(text.at(0).unicode(), 0xFA);

    // Append after another program's text, non-ASCII included, with no separator.
    const QString old = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D caf\xC3\xA9\r\n");
    QGuiApplication::clipboard()->setText(old);
    Copy(2, true);
    EXPECT_EQ(Mime()->text(), old + text);
}

TEST_F(QtClipboardTest, UnicodeBaseGoesOutAsRtfUnderEveryRtfTypeWithThePlainTextBeside) {
    Copy(1, false);
    ASSERT_NE(Mime(), nullptr);
    // The same article as plain text in reading order, for programs that take no RTF: the title
    // of article 1 opens it.
    ASSERT_TRUE(Mime()->hasText());
    const QString plain = Mime()->text();
    EXPECT_TRUE(plain.startsWith(
        QString::fromUtf8("\xD7\xA4\xD7\xAA\xD7\x97 \xD7\x93\xD7\x91\xD7\xA8\r\n")))
        << plain.left(40).toStdString();
    const std::string rtf = Rtf();
    for (const char* type : kRtfTypes) EXPECT_EQ(Mime()->data(type).toStdString(), rtf) << type;
    EXPECT_EQ(rtf.rfind(kRtfHeader, 0), 0u);
    EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
    EXPECT_NE(rtf.find("\\u1488"), std::string::npos);  // the letters arrive as code points
    KeepArtefact("clipboard_article1.rtf", rtf);

    // Append onto RTF another program offered under application/rtf only.
    auto* other = new QMimeData;
    other->setData("application/rtf", "{\\rtf1\\ansi first}\r\n");
    QGuiApplication::clipboard()->setMimeData(other);
    Copy(3, true);
    const std::string joined = Rtf();
    EXPECT_EQ(joined.rfind(std::string("{\\rtf1\\ansi first") + kRtfSeparator, 0), 0u);
    EXPECT_EQ(joined.substr(joined.size() - 3), "}\r\n");

    // Append onto another program's plain text: the text opens the document, before the separator.
    QGuiApplication::clipboard()->setText(QStringLiteral("other {program}\r\n"));
    Copy(3, true);
    EXPECT_TRUE(Mime()->text().startsWith(QStringLiteral("other {program}\r\n")));
    EXPECT_EQ(Rtf().rfind(std::string(kRtfHeader) + "other \\{program\\}\\par\\par\r\n" +
                              "\\par\\par\r\n" + kRtfSeparator,
                          0),
              0u)
        << Rtf().substr(0, 300);

    // Copy, then Append: one document, kept for the word-processor check.
    Copy(1, false);
    Copy(3, true);
    const std::string both = Rtf();
    EXPECT_EQ(both.rfind(kRtfHeader, 0), 0u);
    EXPECT_NE(both.find(kRtfSeparator), std::string::npos);
    KeepArtefact("clipboard_articles1and3.rtf", both);
}

}  // namespace
}  // namespace tavrel
