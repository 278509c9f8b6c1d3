// Qt side of the search-dialog family: dialog 115 on the dialog host, forwarding Enter, Esc, the
// close box and clicks to the reader's handlers, drawing its label and the alphabet picture the
// reader hands it; and the search box as a widget of our own that hands each typed character and
// key to the dialog's handlers and draws the state it is handed (stored order, left to right
// under an override, no bidi).
//
// Sections: SearchBoxWidget | SearchDialog | runner | family functions
#include <QApplication>
#include <QDialog>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <cmath>

#include "platform/fonts.h"
#include "platform/qt/dialog_host.h"
#include "platform/qt/qt_accessible.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/qt_translate.h"
#include "platform/qt/qt_window.h"
#include "platform/search_dialog_controls.h"

namespace tavrel {
namespace qt {
namespace {

// The box measures and draws its text through this wrapper alone. Bare text could be reordered by
// bidi, and the caret and selection offsets would no longer fall on the letters.
QString Override(const QString& s) {
    return QChar(0x202D) + s + QChar(0x202C);
}

// ---- SearchBoxWidget
// -------------------------------------------------------------------------------

class SearchBoxWidget : public QWidget {
  public:
    explicit SearchBoxWidget(HostDialog* dialog) : QWidget(dialog), dialog_(dialog) {
        setFocusPolicy(Qt::StrongFocus);
        // Without an input method, characters come as plain key events, which is the one way
        // keyPressEvent takes them in.
        setAttribute(Qt::WA_InputMethodEnabled, false);
        setCursor(Qt::IBeamCursor);
    }
    // Takes over a complete new state; the box never edits its text itself. The text is copied,
    // and `length` counts UTF-16 units. Equal selection ends mean a bare caret, otherwise the
    // caret counts as being at selEnd.
    void Show(const char16_t* text, int length, int selStart, int selEnd) {
        text_ = QString::fromUtf16(text, length);
        selStart_ = selStart;
        selEnd_ = selEnd;
        SetAccessibleReadingText(this, text_, true, selStart_ == selEnd_ ? selStart_ : selEnd_,
                                 selStart_, selEnd_,
                                 Translate(kDialogContext, std::string_view("Search")));
        update();
    }

  protected:
    // Handles a key in three steps: the dialog's keys are passed up, then the reader may take the
    // key as a command, and only then is its text typed. The order matters, because a key taken as
    // a command must not also insert a character.
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                // An ignored key event goes on to the parent, where SearchDialog::keyPressEvent
                // turns Enter into Ok and Escape into Cancel.
                e->ignore();  // the dialog's keys
                return;
            default:
                break;
        }
        // The box's own keys first (editing, Backspace), then the text the key types.
        const KeyPress key = KeyPressOf(*e);
        if (key.key != ::tavrel::Key::None && dialog_->Key(key)) return;
        const QString typed = e->text();
        bool any = false;
        // Control characters, such as those Ctrl with a letter produces, and U+007F from Delete
        // are dropped here. The rest goes out one UTF-16 unit at a time, so a character beyond
        // U+FFFF makes two calls.
        for (QChar c : typed)
            if (c.unicode() >= 0x20 && c.unicode() != 0x7F) {
                any = true;
                dialog_->Typed(c.unicode());
            }
        // A key that typed nothing, such as an unused function key, is left for the dialog.
        if (!any) e->ignore();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        p.fillRect(r, palette().color(QPalette::Base));
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
        p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);

        p.setFont(font());
        const QFontMetricsF m(font());
        const qreal margin = 4;
        const qreal width = m.horizontalAdvance(Override(text_));
        const qreal room = r.width() - 2 * margin;
        // Width of the text before position i, which is the position's distance from x0 since the
        // override draws from left to right.
        auto at = [&](int i) { return m.horizontalAdvance(Override(text_.left(i))); };
        // Right-aligned; a longer text scrolls so that the caret stays in sight.
        qreal x0 = r.width() - margin - width;
        if (width > room) {
            // With a box 208 wide, room is 200 and the text may run from 4 to 204. For a text 300
            // wide, a caret at 0 gives x0 = 4, so the start shows; a caret at 250 gives 204 - 250
            // = -46 and stands at the right margin; a caret at 300 gives -96, the plain
            // right-aligned place.
            const qreal caret = at(selStart_ == selEnd_ ? selStart_ : selEnd_);
            x0 = std::min<qreal>(margin, r.width() - margin - caret);
            // Stops the text's right end from being drawn in from the right margin.
            x0 = std::max<qreal>(x0, r.width() - margin - width);
        }
        const qreal top = (r.height() - m.height()) / 2;
        const QRectF line(x0, top, width, m.height());
        // One pixel wider than the text's room on each side: a caret before the first letter of a
        // text starting at 4 is drawn at x = 3 and would otherwise be clipped away.
        p.setClipRect(QRectF(margin - 1, 2, room + 2, r.height() - 4));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Override(text_));
        if (selStart_ != selEnd_) {
            // Expects selStart_ below selEnd_, since the band's width is the difference of the two
            // offsets.
            const QRectF band(x0 + at(selStart_), top, at(selEnd_) - at(selStart_), m.height());
            const QColor ground = hasFocus()
                                      ? palette().color(QPalette::Highlight)
                                      : palette().color(QPalette::Inactive, QPalette::Highlight);
            p.fillRect(band, ground);
            p.save();
            // The whole line is drawn again, clipped to the band, so the selected letters change
            // colour without moving.
            p.setClipRect(band, Qt::IntersectClip);
            p.setPen(palette().color(QPalette::HighlightedText));
            p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       Override(text_));
            p.restore();
        } else if (hasFocus()) {
            // Rounded to a whole pixel so that the one-pixel line stays sharp: an offset of 57.6
            // puts the caret at 57.
            const qreal x = std::round(x0 + at(selStart_)) - 1;  // clear of the next glyph
            p.fillRect(QRectF(x, top, 1, m.height()), palette().color(QPalette::Text));
        }
    }
    // The caret and the selection's colour depend on hasFocus(), so gaining the focus needs a
    // repaint, as losing it does below.
    void focusInEvent(QFocusEvent* e) override {
        QWidget::focusInEvent(e);
        update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QWidget::focusOutEvent(e);
        update();
    }

  private:
    HostDialog* dialog_;
    QString text_;
    // Positions in text_ in stored order, counted in UTF-16 units from the left.
    int selStart_ = 0, selEnd_ = 0;
};

// ---- SearchDialog
// ----------------------------------------------------------------------------------

QImage PictureImage(const SearchPicture& picture) {
    // Expands a picture of one bit per pixel, top row first, into an image with its own pixels, so
    // the caller's bits are not needed once this returns.
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    // A ColorRef has red in its lowest byte, the reverse of QRgb: 0x00FF0000 is pure blue.
    auto rgb = [](ColorRef c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
    const QRgb ink = rgb(picture.ink), paper = rgb(picture.paper);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = picture.bits + y * picture.stride;
        // The lowest bit of a byte is its leftmost pixel: x = 10 reads bit 2 of byte 1. A set bit
        // is ink, a clear one paper.
        for (int x = 0; x < picture.width; ++x)
            image.setPixel(x, y, (row[x / 8] >> (x % 8)) & 1 ? ink : paper);
    }
    return image;
}

class SearchDialog : public HostDialog {
  public:
    // Makes widgets just for the search box and the push buttons. Static text gets no widget: its
    // rectangle and translated text are kept for paintEvent, and a second one in the layout would
    // replace the first.
    SearchDialog(const dlgres::DialogLayout& layout, QWidget* owner, const DialogHandlers& handlers)
        : HostDialog(layout, owner, handlers) {
        setFixedSize(size());
        for (int i = 0; i < layout.count; ++i) {
            const dlgres::ControlLayout& c = layout.controls[i];
            const QRect r = Place(c.x, c.y, c.width, c.height);
            if (c.kind == dlgres::ControlKind::SearchBox) {
                box = new SearchBoxWidget(this);
                box->setGeometry(r);
            } else if (c.kind == dlgres::ControlKind::StaticText) {
                label_ = r;
                labelText_ = Translate(kDialogContext, std::u16string_view(c.text));
            } else if (c.kind == dlgres::ControlKind::PushButton) {
                // Find All: its mnemonic is its own access key; Enter stays the search's.
                auto* button =
                    new QPushButton(Translate(kDialogContext, std::u16string_view(c.text)), this);
                button->setGeometry(r);
                // Push buttons in a QDialog are auto-default unless told otherwise, and would then
                // be clicked by Enter while they have the focus.
                button->setAutoDefault(false);
                // Copied for the lambda, which runs long after this loop's reference to the
                // control is gone.
                const int id = c.id;
                connect(button, &QPushButton::clicked, this, [this, id] { UseControl(id); });
            }
        }
    }

    // Null bits leave the former picture in place. The box's least height comes from the font it
    // has at this moment, so its font should be set before the picture. The box is only ever
    // shortened here, not made taller again.
    void ShowPicture(const SearchPicture& picture) {
        if (picture.bits == nullptr) return;
        // With the picture's top at 100 and a box from y = 20 with height 90, the box's last row
        // is 109, past the limit of 96. Its height becomes 76, ending at row 95, which leaves four
        // free rows, unless the font's height plus 8 is more.
        picture_ = QRect(picture.x, picture.y, picture.width, picture.height);
        // The picture stands where the click arithmetic puts it, which for every font reaches up
        // into the box's 43 units; the box is cut short above it so that no cell is hidden.
        if (box && box->geometry().bottom() >= picture_.top() - 4)
            box->resize(box->width(),
                        std::max(picture_.top() - 4 - box->y(), box->fontMetrics().height() + 8));
        image_ = PictureImage(picture);
        update();
    }

    void Initialised(bool focusBox) override {
        if (focusBox && box) box->setFocus();
    }

    // Owned by the dialog as its child; null when the layout has no search box.
    SearchBoxWidget* box = nullptr;

  protected:
    // Gets the keys that the focused child ignored. Enter and Escape go straight to the reader's
    // handlers and not to QDialog, which would look for a default button to press.
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                Ok();
                return;
            case Qt::Key_Escape:
                Cancel();
                return;
            default:
                QDialog::keyPressEvent(e);
        }
    }
    // QDialog calls this when the window is closed, so the reader's cancel handler decides what
    // happens, as it does for Escape.
    void reject() override { Cancel(); }  // the close box
    // The position is in the dialog's coordinates, the same as picture_. A press on the search box
    // arrives here too, because the box does not handle it and Qt passes it to the parent with the
    // position mapped.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return QDialog::mousePressEvent(e);
        const QPoint at = e->position().toPoint();
        Click({at.x(), at.y()});
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(label_, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, labelText_);
        // Keeps the picture's pixels hard-edged when the screen's scale enlarges them.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(picture_, image_);
    }

  private:
    QRect label_, picture_;
    QString labelText_;
    QImage image_;
};

// Null for a null handle and for a widget of another class, so the family functions do nothing
// when given the wrong window.
SearchDialog* DialogOf(WindowHandle dialog) {
    return dynamic_cast<SearchDialog*>(WidgetOf(dialog));
}

SearchBoxWidget* BoxOf(WindowHandle box) {
    return dynamic_cast<SearchBoxWidget*>(WidgetOf(box));
}

}  // namespace

// ---- runner ------------------------------------------------------------------------------------

int RunSearchDialog(const dlgres::DialogLayout& layout, WindowHandle owner,
                    const DialogHandlers& handlers, void* context) {
    // The dialog lives on the stack, so its handle and the one from GetSearchBox are valid only
    // until RunModal returns.
    SearchDialog dialog(layout, WidgetOf(owner), handlers);
    return RunModal(dialog, context);
}

}  // namespace qt

// ---- the search box ----------------------------------------------------------------------------

WindowHandle GetSearchBox(WindowHandle dialog) {
    qt::SearchDialog* d = qt::DialogOf(dialog);
    return d ? qt::HandleOf(d->box) : nullptr;
}

void SetSearchPicture(WindowHandle dialog, const SearchPicture& picture) {
    if (qt::SearchDialog* d = qt::DialogOf(dialog)) d->ShowPicture(picture);
}

void SetSearchBoxFont(WindowHandle box, const char16_t* face, int cellHeight) {
    qt::SearchBoxWidget* b = qt::BoxOf(box);
    if (!b) return;
    // A cell height in pixels, the font the index list and the Choose Font preview make from the
    // same two values.
    const FontHandle made = CreateFont(face, cellHeight, 0);
    if (made == nullptr) return;
    // Offsets are measured afresh at each painting, so the text and selection need not be shown
    // again after a change of font.
    b->setFont(qt::QFontOf(made, b->logicalDpiY()));
    DeleteFont(made);
}

void ShowSearchBoxState(WindowHandle box, const char16_t* text, int length, int selStart,
                        int selEnd) {
    if (qt::SearchBoxWidget* b = qt::BoxOf(box)) b->Show(text, length, selStart, selEnd);
}

}  // namespace tavrel
