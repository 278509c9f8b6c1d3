// The Choose Font and About dialogs on Qt: a QDialog built from the layout data, whose controls
// forward what happens to them to the reader's dialog handlers and draw what they say; and the
// controls services of platform/dialog.h that reach a control's own widget (text, font, lists,
// radio buttons).
//
// Sections: layout dialog | controls | lists and radio buttons | runners
//
// Dialog units become pixels through the dialog host (the application's font). Every control
// carries its id as the "tavrelId" property; a handle of a control is its QWidget. The dialog opens
// centred on its owner; Tab follows the layout's order, Enter presses the default button (or is
// the ok handler's, without one), Esc and the close box are the cancel handler's.
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <algorithm>

#include "platform/fonts.h"
#include "platform/qt/dialog_host.h"
#include "platform/qt/qt_accessible.h"
#include "platform/qt/qt_font.h"
#include "platform/qt/qt_result_list.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/qt_translate.h"
#include "platform/qt/qt_window.h"
#include "platform/surface.h"
#include "platform/text_box_controls.h"
#include "resources/dialog_layout.h"

#include "resources/about113.xpm"

namespace tavrel {
namespace qt {
namespace {

using dlgres::ControlKind;
using dlgres::ControlLayout;
using dlgres::DialogLayout;

constexpr const char* kIdProperty = "tavrelId";

// ---- layout dialog -----------------------------------------------------------------------------

class LayoutDialog;

// The owner-drawn push button: the dialog's draw handler paints it; its hover handler sets the
// cursor over it (the arrow without one).
class OwnerButton : public QPushButton {
  public:
    OwnerButton(LayoutDialog* dialog, int id);
    ~OwnerButton() override {
        if (measure_) DestroySurface(measure_);
    }
    FontHandle font = nullptr;  // the font the reader gave it; null: the dialog's
    SurfaceHandle MeasureSurface() {
        if (!measure_) measure_ = CreateImageSurface(QSize(1, 1), 1.0, logicalDpiY());
        return measure_;
    }
    void Hover();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override {
        Hover();
        QPushButton::mouseMoveEvent(e);
    }
    void enterEvent(QEnterEvent* e) override {
        Hover();
        QPushButton::enterEvent(e);
    }

  private:
    LayoutDialog* dialog_;
    int id_;
    SurfaceHandle measure_ = nullptr;
};

// The preview edit: its text drawn in the stored order through the reader's surface (no bidi
// reordering), right-aligned. A text wider than the box wraps in the order it is read: Hebrew
// letters (base 5D0) stand in visual order and are read from the right, from the text's end, so
// the first line holds the end; the Latin letters of base 224 are read from the left, so the
// first line holds the start.
class PreviewBox : public QFrame {
  public:
    explicit PreviewBox(QWidget* parent) : QFrame(parent) {
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
        setFocusPolicy(Qt::StrongFocus);
    }
    std::u16string text;
    QString name;
    FontHandle font = nullptr;        // not owned; null: the dialog's font
    FontHandle dialogFont = nullptr;  // owned

    ~PreviewBox() override { DeleteFont(dialogFont); }

  protected:
    void paintEvent(QPaintEvent* e) override {
        QFrame::paintEvent(e);
        QPainter painter(this);
        const QRect inner = contentsRect().adjusted(2, 1, -2, -1);
        painter.setClipRect(inner);
        SurfaceHandle dc = CreatePainterSurface(&painter, logicalDpiX(), logicalDpiY(), size());
        if (!dialogFont) {
            const QFont f = QWidget::font();
            const int px =
                f.pixelSize() > 0 ? f.pixelSize() : qRound(f.pointSizeF() * logicalDpiY() / 72.0);
            const std::u16string face = f.family().toStdU16String();
            dialogFont = CreateFont(face.c_str(), -px, kFontWeightNormal);
        }
        SelectFont(dc, font ? font : dialogFont);
        SetBkMode(dc, BkMode::Transparent);
        const QColor c = palette().color(QPalette::Text);
        SetTextColor(dc, Rgb(c.red(), c.green(), c.blue()));
        TextMetrics tm{};
        GetTextMetrics(dc, &tm);
        const bool fromEnd = ReadFromTheRight();
        auto fits = [&](std::int32_t from, std::int32_t count) {
            Size sz{};
            MeasureText(dc, text.data() + from, count, &sz);
            return sz.cx <= inner.width();
        };
        QStringList lines;  // as drawn, top to bottom (for tests)
        std::int32_t start = 0, end = static_cast<std::int32_t>(text.size());
        std::int32_t y = inner.top();
        while (start < end && y < inner.bottom()) {
            // The longest run of what is left, from the side read first, that fits the width
            // (at least one character).
            std::int32_t n = 1;
            while (n < end - start && fits(fromEnd ? end - n - 1 : start, n + 1)) ++n;
            const std::int32_t from = fromEnd ? end - n : start;
            const Rect box{inner.left(), y, inner.right() + 1, y + tm.tmHeight};
            DrawText(dc, text.data() + from, n, box, kDtRight | kDtSingleLine | kDtNoClip);
            lines << QString::fromStdU16String(
                text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(n)));
            y += std::max(1, static_cast<int>(tm.tmHeight));
            if (fromEnd)
                end -= n;
            else
                start += n;
        }
        setProperty("tavrelLines", lines);
        DestroySurface(dc);
    }

  private:
    // Whether the text is read from the right: its first letter of a strong direction is a
    // right-to-left one.
    bool ReadFromTheRight() const {
        for (char16_t c : text) {
            switch (QChar(c).direction()) {
                case QChar::DirR:
                case QChar::DirAL:
                    return true;
                case QChar::DirL:
                    return false;
                default:
                    break;
            }
        }
        return true;
    }
};

class LayoutDialog : public HostDialog {
  public:
    LayoutDialog(const DialogLayout& layout, QWidget* owner, const DialogHandlers& handlers)
        : HostDialog(layout, owner, handlers,
                     Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::CustomizeWindowHint) {
        setFixedSize(size());
        QWidget* previous = nullptr;
        for (int i = 0; i < layout.count; ++i) {
            const ControlLayout& c = layout.controls[i];
            QWidget* w = Make(c);
            w->setProperty(kIdProperty, c.id);
            w->setGeometry(Place(c.x, c.y, c.width, c.height));
            if (c.kind == ControlKind::StaticPicture) w->adjustSize();  // the bitmap's own size
            // This font may be wider than the one the layout was made for: a label is never
            // narrower than its text.
            if (c.kind == ControlKind::StaticText)
                w->resize(std::max(w->width(), w->sizeHint().width()), w->height());
            if (c.style & dlgres::kTabStop) {
                if (previous) setTabOrder(previous, w);
                previous = w;
            } else {
                w->setFocusPolicy(Qt::NoFocus);
            }
        }
    }

    // What the runner does once the handlers have filled the controls.
    void (*afterInit)(LayoutDialog*) = nullptr;
    void Initialised(bool) override {
        if (afterInit) afterInit(this);
        if (layoutDirection() == Qt::RightToLeft) MirrorControls();
    }

    // A right-to-left interface reads the dialog from the right: each control goes to the
    // mirrored place (the layouts are drawn left to right).
    void MirrorControls() {
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->property(kIdProperty).isValid()) w->move(width() - w->x() - w->width(), w->y());
    }

    SurfaceHandle ControlSurface(int id) override;

    // Esc and the close box: the handler decides, as with a Cancel button.
    void reject() override { Cancel(); }

    // A button or control with `id` was pressed: OK and Cancel are the handlers of their own.
    void Press(int id) {
        if (id == kIdOk)
            Ok();
        else if (id == kIdCancel)
            Cancel();
        else
            UseControl(id);
    }

  protected:
    void showEvent(QShowEvent* e) override {
        // The frame is known once the dialog is shown.
        if (!centred_ && parentWidget()) Centre();
        centred_ = true;
        DescribeByTexts();
        QDialog::showEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Enter without a default button is the ok handler's.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !HasDefaultButton()) {
            Ok();
            return;
        }
        QDialog::keyPressEvent(e);
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        // Ctrl+Enter in a text box is OK, as Enter is elsewhere.
        if (e->type() == QEvent::KeyPress && qobject_cast<QPlainTextEdit*>(o)) {
            auto* k = static_cast<QKeyEvent*>(e);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                (k->modifiers() & Qt::ControlModifier)) {
                Ok();
                return true;
            }
        }
        // The lists report gaining and losing the focus as a use of the list.
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            if (auto* list = qobject_cast<QListWidget*>(o)) {
                UseControl(list->property(kIdProperty).toInt());
                if (e->type() == QEvent::FocusIn) AnnounceCurrentItem(list);
            }
        }
        return QDialog::eventFilter(o, e);
    }

  private:
    // A list that takes the focus tells a screen reader its current item too (Qt announces
    // only the list), once its own focus event has gone.
    static void AnnounceCurrentItem(QListWidget* list) {
        QPointer<QListWidget> guard(list);
        QMetaObject::invokeMethod(
            list,
            [guard] {
                if (!guard || !guard->hasFocus() || !QAccessible::isActive()) return;
                QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(guard);
                QAccessibleTableInterface* table = iface ? iface->tableInterface() : nullptr;
                const int row = guard->currentRow();
                QAccessibleInterface* cell = table && row >= 0 ? table->cellAt(row, 0) : nullptr;
                if (cell == nullptr) return;
                QAccessibleEvent focus(cell, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            },
            Qt::QueuedConnection);
    }
    // The dialog's description is its static texts: a screen reader speaks it when the dialog
    // opens, where it passes short texts ("Version 1.84a") over.
    void DescribeByTexts() {
        QStringList texts;
        for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            QString t = label->text().trimmed();
            if (t.isEmpty()) continue;
            if (!t.endsWith(u'.')) t += u'.';
            texts << t;
        }
        setAccessibleDescription(texts.join(u' '));
    }
    bool HasDefaultButton() const {
        for (QPushButton* b : findChildren<QPushButton*>())
            if (b->isDefault()) return true;
        return false;
    }

    QWidget* Make(const ControlLayout& c) {
        // The link button's caption is an address the dialog reads back: it stays as it is.
        const QString text = c.kind == ControlKind::OwnerButton
                                 ? QString::fromUtf16(c.text)
                                 : Translate(kDialogContext, std::u16string_view(c.text));
        switch (c.kind) {
            case ControlKind::ListBox: {
                auto* list = new QListWidget(this);
                list->setAccessibleName(text);
                list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                list->setProperty("tavrelSorted", (c.style & dlgres::kSorted) != 0);
                list->installEventFilter(this);
                const int id = c.id;
                connect(list, &QListWidget::itemSelectionChanged, this,
                        [this, id] { UseControl(id); });
                connect(list, &QListWidget::itemDoubleClicked, this,
                        [this, id] { UseControl(id); });
                return list;
            }
            case ControlKind::RadioButton: {
                auto* radio = new QRadioButton(text, this);
                const int id = c.id;
                connect(radio, &QRadioButton::clicked, this, [this, id] { UseControl(id); });
                return radio;
            }
            case ControlKind::Edit: {
                auto* box = new PreviewBox(this);
                box->name = text;  // its accessible text's name
                return box;
            }
            case ControlKind::PushButton: {
                auto* button = new QPushButton(text, this);
                button->setDefault((c.style & dlgres::kDefault) != 0);
                button->setAutoDefault(false);
                const int id = c.id;
                connect(button, &QPushButton::clicked, this, [this, id] { Press(id); });
                return button;
            }
            case ControlKind::OwnerButton: {
                auto* button = new OwnerButton(this, c.id);
                button->setText(text);
                const int id = c.id;
                connect(button, &QPushButton::clicked, this, [this, id] { Press(id); });
                return button;
            }
            case ControlKind::StaticText: {
                auto* label = new QLabel(this);
                label->setTextFormat(Qt::PlainText);
                label->setText(text);
                return label;
            }
            case ControlKind::StaticPicture: {
                auto* label = new QLabel(this);
                if (c.bitmapId == dlgres::kAboutBitmapId) label->setPixmap(QPixmap(about113_xpm));
                return label;
            }
            case ControlKind::SearchBox:
                break;  // the Search dialog's own (qt/search_dialog.cpp)
            case ControlKind::TextBox: {
                // The desktop's own editor: its input method, its editing keys, its reading
                // order. Enter starts a new line; the OK button (or Ctrl+Enter) ends the dialog.
                auto* box = new QPlainTextEdit(this);
                box->setAccessibleName(text);
                box->setReadOnly((c.style & dlgres::kReadOnly) != 0);
                box->setTabChangesFocus(true);
                box->installEventFilter(this);
                return box;
            }
            case ControlKind::ResultList:
                return MakeResultList(this, c.id);
        }
        return new QWidget(this);
    }

    bool centred_ = false;
};

OwnerButton::OwnerButton(LayoutDialog* dialog, int id)
    : QPushButton(dialog), dialog_(dialog), id_(id) {
    setMouseTracking(true);
    setFlat(true);
    setAutoDefault(false);  // Enter ends the box; only a click or Space presses the link
}

void OwnerButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SurfaceHandle dc = CreatePainterSurface(&painter, logicalDpiX(), logicalDpiY(), size());
    if (font) SelectFont(dc, font);
    dialog_->Draw(id_, dc, Rect{0, 0, width(), height()});
    DestroySurface(dc);
}

void OwnerButton::Hover() {
    if (!dialog_->Hover(id_)) setCursor(Qt::ArrowCursor);
}

template <typename T>
T* ControlOf(WindowHandle dialog, int id) {
    auto* d = dynamic_cast<HostDialog*>(WidgetOf(dialog));
    return d ? dynamic_cast<T*>(d->Control(id)) : nullptr;
}

SurfaceHandle LayoutDialog::ControlSurface(int id) {
    auto* button = dynamic_cast<OwnerButton*>(Control(id));
    return button ? button->MeasureSurface() : nullptr;
}

// The dialog font as a reader font, one per button: what the button draws in until told otherwise.
FontHandle DialogFontOf(OwnerButton* b) {
    auto* existing = b->findChild<QObject*>(QStringLiteral("tavrelDialogFont"));
    if (existing) return reinterpret_cast<FontHandle>(existing->property("font").value<void*>());
    const QFont f = b->parentWidget() ? b->parentWidget()->font() : QApplication::font();
    const int pixels =
        f.pixelSize() > 0 ? f.pixelSize() : qRound(f.pointSizeF() * b->logicalDpiY() / 72.0);
    const std::u16string face = f.family().toStdU16String();
    FontHandle font = CreateFont(face.c_str(), -pixels, kFontWeightNormal);
    auto* holder = new QObject(b);
    holder->setObjectName(QStringLiteral("tavrelDialogFont"));
    holder->setProperty("font", QVariant::fromValue<void*>(font));
    QObject::connect(holder, &QObject::destroyed, [font] { DeleteFont(font); });
    return font;
}

}  // namespace
}  // namespace qt

// ---- controls ----------------------------------------------------------------------------------

using qt::ControlOf;

std::u16string GetControlText(WindowHandle dialog, int id, int limit) {
    QString text;
    if (auto* button = ControlOf<QAbstractButton>(dialog, id))
        text = button->text();
    else if (auto* box = ControlOf<qt::PreviewBox>(dialog, id))
        text = QString::fromStdU16String(box->text);
    return text.left(std::max(0, limit)).toStdU16String();
}

void SetControlText(WindowHandle dialog, int id, const std::u16string& text) {
    if (auto* button = ControlOf<QAbstractButton>(dialog, id)) {
        button->setText(QString::fromStdU16String(text));
        return;
    }
    auto* box = ControlOf<qt::PreviewBox>(dialog, id);
    if (!box) return;
    box->text = text;
    box->setProperty("tavrelText", QString::fromStdU16String(box->text));  // for tests
    qt::SetAccessibleReadingText(box, QString::fromStdU16String(box->text), false, -1, 0, 0,
                                 box->name);
    box->update();
}

FontHandle GetControlFont(WindowHandle dialog, int id) {
    if (auto* button = ControlOf<qt::OwnerButton>(dialog, id))
        return button->font ? button->font : qt::DialogFontOf(button);
    auto* box = ControlOf<qt::PreviewBox>(dialog, id);
    return box ? box->font : nullptr;
}

void SetControlFont(WindowHandle dialog, int id, FontHandle font, bool redraw) {
    QWidget* w = nullptr;
    if (auto* button = ControlOf<qt::OwnerButton>(dialog, id)) {
        button->font = font;
        w = button;
    } else if (auto* box = ControlOf<qt::PreviewBox>(dialog, id)) {
        box->font = font;
        box->setProperty("tavrelFace", font ? font->face : QString());  // for tests
        w = box;
    }
    if (w && redraw) w->update();
}

void SetControlColours(WindowHandle dialog, int id, ColorRef text, ColorRef ground) {
    auto* box = ControlOf<qt::PreviewBox>(dialog, id);
    if (!box) return;
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, QColor(text & 0xFF, (text >> 8) & 0xFF, (text >> 16) & 0xFF));
    palette.setColor(QPalette::Base,
                     QColor(ground & 0xFF, (ground >> 8) & 0xFF, (ground >> 16) & 0xFF));
    box->setPalette(palette);
    box->update();
}

bool DescribeFont(FontHandle font, FontDescription* out) {
    if (!font || !out) return false;
    *out = {font->face.toStdU16String(), font->height, font->weight, font->underline};
    return true;
}

FontHandle CreateFontFrom(const FontDescription& d) {
    FontHandle f = CreateFont(d.face.c_str(), d.height, d.weight);
    if (f) f->underline = d.underline;
    return f;
}

// ---- lists and radio buttons -------------------------------------------------------------------

void ListReset(WindowHandle dialog, int id) {
    if (auto* list = ControlOf<QListWidget>(dialog, id)) {
        const QSignalBlocker block(list);
        list->clear();
    }
}

int ListAdd(WindowHandle dialog, int id, const std::u16string& text) {
    auto* list = ControlOf<QListWidget>(dialog, id);
    if (!list) return -1;
    const QSignalBlocker block(list);
    const QString t = QString::fromStdU16String(text);
    int at = list->count();
    if (list->property("tavrelSorted").toBool()) {
        at = 0;
        while (at < list->count() &&
               QString::compare(list->item(at)->text(), t, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    list->insertItem(at, t);
    return at;
}

int ListSelectPrefix(WindowHandle dialog, int id, const std::u16string& prefix) {
    auto* list = ControlOf<QListWidget>(dialog, id);
    if (!list) return -1;
    const QString p = QString::fromStdU16String(prefix);
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().startsWith(p, Qt::CaseInsensitive)) {
            const QSignalBlocker block(list);
            list->setCurrentRow(i);
            list->scrollToItem(list->item(i));
            return i;
        }
    }
    return -1;
}

int ListSelection(WindowHandle dialog, int id) {
    auto* list = ControlOf<QListWidget>(dialog, id);
    if (!list) return -1;
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

std::u16string ListText(WindowHandle dialog, int id, int index) {
    auto* list = ControlOf<QListWidget>(dialog, id);
    if (!list || index < 0 || index >= list->count()) return {};
    return list->item(index)->text().toStdU16String();
}

bool IsChecked(WindowHandle dialog, int id) {
    auto* radio = ControlOf<QRadioButton>(dialog, id);
    return radio && radio->isChecked();
}

void SetCheck(WindowHandle dialog, int id, bool checked) {
    auto* radio = ControlOf<QRadioButton>(dialog, id);
    if (!radio) return;
    // Auto-exclusive buttons refuse to be unchecked by hand; the reader may leave both unchecked.
    const QSignalBlocker block(radio);
    radio->setAutoExclusive(false);
    radio->setChecked(checked);
    radio->setAutoExclusive(true);
}

// ---- runners -----------------------------------------------------------------------------------

namespace {

// The width a list needs to show its longest entry whole beside its vertical scroll bar, and
// never so little that the scroll bar takes more than a third of it.
int ListContentWidth(QListWidget* list) {
    list->ensurePolished();
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const int spacing = 2 * list->spacing() + 6;  // the item's own margins and a little air
    const int text = std::max({0, list->sizeHintForColumn(0) + spacing, 2 * scrollBar});
    return text + scrollBar + 2 * list->frameWidth();
}

// Choose Font, once its lists are filled: the face list and the size list grow to their widest
// entry, so that neither scrolls sideways and the size list's scroll bar leaves room for its
// numbers. The column of the letter-base buttons and the size list moves right as the face list
// grows; the dialog, the preview and Cancel follow its right edge. The gaps and margins are those
// of the layout. Only a dialog that would pass the screen's width stops growing; the face list
// then shortens its longest names with an ellipsis.
void FitFontDialogLists(qt::LayoutDialog* dialog) {
    auto* faces = qobject_cast<QListWidget*>(dialog->Control(dlgres::kIdFaceList));
    auto* sizes = qobject_cast<QListWidget*>(dialog->Control(dlgres::kIdSizeList));
    QWidget* base224 = dialog->Control(dlgres::kIdBase224);
    QWidget* base5D0 = dialog->Control(dlgres::kIdBase5D0);
    QWidget* preview = dialog->Control(dlgres::kIdPreview);
    QWidget* cancel = dialog->Control(kIdCancel);
    if (!faces || !sizes || !base224 || !base5D0 || !preview || !cancel) return;
    for (QListWidget* list : {faces, sizes}) {
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setTextElideMode(Qt::ElideRight);
    }
    const QRect face = faces->geometry();
    const int buttonGap = base224->x() - (face.x() + face.width());
    const int sizeGap = sizes->x() - (face.x() + face.width());
    const int margin = dialog->width() - (cancel->x() + cancel->width());
    const int sizeWidth = std::max(sizes->width(), ListContentWidth(sizes));

    int faceWidth = std::max(face.width(), ListContentWidth(faces));
    const QScreen* screen = dialog->screen();
    if (screen) {
        const int room = screen->availableGeometry().width() - 2 * margin;
        const int rest = sizeGap + std::max(sizeWidth, base224->width()) + margin;
        faceWidth = std::max(face.width(), std::min(faceWidth, room - face.x() - rest));
    }
    const int faceRight = face.x() + faceWidth;
    faces->resize(faceWidth, face.height());
    base224->move(faceRight + buttonGap, base224->y());
    base5D0->move(faceRight + buttonGap, base5D0->y());
    sizes->setGeometry(faceRight + sizeGap, sizes->y(), sizeWidth, sizes->height());
    const int right = std::max({sizes->x() + sizes->width(), base224->x() + base224->width(),
                                base5D0->x() + base5D0->width()});
    preview->resize(right - preview->x(), preview->height());
    cancel->move(right - cancel->width(), cancel->y());
    dialog->setFixedSize(right + margin, dialog->height());
}

}  // namespace

int qt::RunLayoutDialog(const dlgres::DialogLayout& layout, WindowHandle owner,
                        const DialogHandlers& handlers, void* context) {
    qt::LayoutDialog dialog(layout, qt::WidgetOf(owner), handlers);
    if (layout.id == kFontDialogId) dialog.afterInit = FitFontDialogLists;
    return qt::RunModal(dialog, context);
}

// ---- text boxes --------------------------------------------------------------------------------

void TextBoxSetText(WindowHandle dialog, int id, const std::u16string& text) {
    if (auto* box = ControlOf<QPlainTextEdit>(dialog, id))
        box->setPlainText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

std::u16string TextBoxText(WindowHandle dialog, int id) {
    auto* box = ControlOf<QPlainTextEdit>(dialog, id);
    if (box == nullptr) return {};
    return box->toPlainText().toStdU16String();
}

void TextBoxFocus(WindowHandle dialog, int id) {
    if (auto* box = ControlOf<QPlainTextEdit>(dialog, id)) {
        box->setFocus(Qt::OtherFocusReason);
        box->moveCursor(QTextCursor::End);
    }
}

}  // namespace tavrel
