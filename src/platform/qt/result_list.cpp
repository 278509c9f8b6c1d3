// The Search Results list on Qt: a QListWidget whose rows the reader hands over as drawn text
// with a marked range and a spoken name, painted in stored order under a left-to-right override
// (no bidi), right-aligned, the mark blue on yellow as in the view. Heading rows are disabled, so
// the keys pass over them. Only forwarding and drawing happen here.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/fonts.h"
#include "platform/qt/dialog_host.h"
#include "platform/qt/qt_result_list.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/qt_window.h"
#include "platform/result_list_controls.h"

namespace tavrel {
namespace qt {
namespace {

// Dynamic property that carries a control's layout id. ListOf and SetResultSummary find their
// widgets by it, so lists and labels alike must carry it under this very name.
constexpr const char* kIdProperty = "tavrelId";
// Item data that RowDelegate paints from. The mark is a half-open range of UTF-16 positions in the
// drawn text, and an end not above the start means no mark. The item's ordinary display text holds
// the spoken name instead and is not what gets painted.
constexpr int kDrawnRole = Qt::UserRole, kMarkStartRole = Qt::UserRole + 1,
              kMarkEndRole = Qt::UserRole + 2, kHeadingRole = Qt::UserRole + 3;

// U+202D starts the left-to-right override and U+202C ends it. Measuring must wrap its text just
// as drawing does, or the mark would drift from the letters it covers.
QString Override(const QString& s) {
    return QChar(0x202D) + s + QChar(0x202C);
}

class RowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // The 6 extra pixels leave room around the mark's band, which is inset by 2 at top and
        // bottom: a font height of 20 gives a row of 26 and a band of 22.
        return QSize(option.rect.width(), QFontMetrics(option.font).height() + 6);
    }

    // Paints the whole row without calling the base class, which would draw the spoken name from
    // the display text. The state set on the painter must be undone at the end, because the view
    // goes on to use the same painter for other rows.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QPalette& pal = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        const bool heading = index.data(kHeadingRole).toBool();
        p->save();
        p->fillRect(option.rect,
                    selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
        QFont font = option.font;
        // Set before the metrics are made, so that a heading is measured in the bold face it is
        // drawn in.
        font.setBold(heading);
        p->setFont(font);
        const QFontMetricsF m(font);
        const QString text = index.data(kDrawnRole).toString();
        const int ms = index.data(kMarkStartRole).toInt(), me = index.data(kMarkEndRole).toInt();
        // Pixels from the line's left edge to position i, taken as the width of the text before
        // it. This holds because the override lays the stored order out strictly from left to
        // right.
        auto at = [&](int i) { return m.horizontalAdvance(Override(text.left(i))); };
        const QRectF r = QRectF(option.rect).adjusted(4, 0, -4, 0);
        const qreal width = at(static_cast<int>(text.size()));
        // Right-aligned, as the book's lines; a longer line keeps the mark in sight.
        qreal x0 = r.right() - width;
        // With r from 4 to 204 and a text 300 wide, x0 starts at -96. A mark at 250 already shows
        // at 154, so x0 stays. A mark at 20 would be cut off, so x0 becomes 4 + 8 - 20 = -8 and
        // the mark starts at 12. The outer min keeps the line's start from moving right of the
        // margin when the mark is near position 0.
        if (x0 < r.left() && me > ms) x0 = std::min(r.left(), std::max(x0, r.left() + 8 - at(ms)));
        const QRectF line(x0, r.top(), width, r.height());
        p->setClipRect(option.rect);
        p->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
        p->drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Override(text));
        if (me > ms) {
            // The mark is made by filling the band and drawing the entire line again in blue,
            // clipped to the band. Drawing just the marked letters could place them differently
            // from the first pass.
            const QRectF band(x0 + at(ms), r.top() + 2, at(me) - at(ms), r.height() - 4);
            p->fillRect(band, QColor(255, 255, 0));
            p->setClipRect(band, Qt::IntersectClip);
            p->setPen(QColor(0, 0, 255));
            p->drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        Override(text));
        }
        p->restore();
    }
};

class ResultListWidget : public QListWidget {
  public:
    ResultListWidget(HostDialog* dialog, int id) : QListWidget(dialog), dialog_(dialog) {
        setProperty(kIdProperty, id);
        // A view does not take ownership of its delegate; having the list as parent is what frees
        // it.
        setItemDelegate(new RowDelegate(this));
        setSelectionMode(QAbstractItemView::SingleSelection);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Lets the view take one row's size for all rows, which holds because sizeHint does not
        // look at the row.
        setUniformItemSizes(true);
        setAccessibleName(QStringLiteral("Search Results"));
        connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            if (item && (item->flags() & Qt::ItemIsSelectable)) dialog_->Ok();
        });
    }

    // The keyboard, now or, before the dialog shows, as it shows.
    void TakeFocus() {
        // Stays set, so a request made before the dialog is visible is met in showEvent, and a
        // later showing takes the focus again.
        wantsFocus_ = true;
        if (isVisible()) setFocus(Qt::OtherFocusReason);
    }

  protected:
    void showEvent(QShowEvent* e) override {
        QListWidget::showEvent(e);
        if (wantsFocus_) setFocus(Qt::OtherFocusReason);
    }
    // These keys are accepted here so that they do not travel on to the dialog and act twice. Ok
    // runs even when no row is selected, so its handler must be ready for -1 from
    // SelectedResultRow.
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                dialog_->Ok();
                e->accept();
                return;
            default:
                QListWidget::keyPressEvent(e);
        }
    }

  private:
    HostDialog* dialog_;
    bool wantsFocus_ = false;
};

// Gives null for a null dialog or an id not found; the callers then do nothing, or return -1.
ResultListWidget* ListOf(WindowHandle dialog, int id) {
    QWidget* d = WidgetOf(dialog);
    if (!d) return nullptr;
    for (auto* list : d->findChildren<ResultListWidget*>())
        if (list->property(kIdProperty).toInt() == id) return list;
    return nullptr;
}

}  // namespace

QWidget* MakeResultList(HostDialog* dialog, int id) {
    return new ResultListWidget(dialog, id);
}

}  // namespace qt

void SetResultRows(WindowHandle dialog, int id, const std::vector<ResultRow>& rows) {
    qt::ResultListWidget* list = qt::ListOf(dialog, id);
    if (!list) return;
    // Keeps the list's own signals silent while its rows are replaced; the block ends on return.
    const QSignalBlocker block(list);
    list->clear();
    for (const ResultRow& row : rows) {
        // Giving the list as parent appends the item, so row numbers in the list equal indexes in
        // `rows`, headings included.
        auto* item = new QListWidgetItem(QString::fromStdU16String(row.spoken), list);
        item->setData(qt::kDrawnRole, QString::fromStdU16String(row.text));
        item->setData(qt::kMarkStartRole, row.markStart);
        item->setData(qt::kMarkEndRole, row.markEnd);
        item->setData(qt::kHeadingRole, row.heading);
        item->setData(Qt::AccessibleTextRole, QString::fromStdU16String(row.spoken));
        // A heading is shown only: the keys and the mouse pass over it.
        item->setFlags(row.heading ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
}

void SetResultListFont(WindowHandle dialog, int id, const char16_t* face, int cellHeight) {
    qt::ResultListWidget* list = qt::ListOf(dialog, id);
    if (!list) return;
    const FontHandle made = CreateFont(face, cellHeight, 0);
    if (made == nullptr) return;
    list->setFont(qt::QFontOf(made, list->logicalDpiY()));
    // QFontOf returns a QFont by value, so the reader's font is needed just long enough to make
    // it.
    DeleteFont(made);
}

// A row out of range or a heading leaves the selection, the scrolling and the focus as they were.
void SelectResultRow(WindowHandle dialog, int id, int row) {
    qt::ResultListWidget* list = qt::ListOf(dialog, id);
    if (!list || row < 0 || row >= list->count()) return;
    QListWidgetItem* item = list->item(row);
    if (!(item->flags() & Qt::ItemIsSelectable)) return;
    list->setCurrentItem(item);
    list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    list->TakeFocus();
}

// The number counts headings too, so it can index the rows last given to SetResultRows. A heading
// itself is not selectable and so is not returned.
int SelectedResultRow(WindowHandle dialog, int id) {
    qt::ResultListWidget* list = qt::ListOf(dialog, id);
    if (!list) return -1;
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

void SetResultSummary(WindowHandle dialog, int id, const std::u16string& text) {
    QWidget* d = qt::WidgetOf(dialog);
    if (!d) return;
    for (auto* label : d->findChildren<QLabel*>()) {
        if (label->property(qt::kIdProperty).toInt() != id) continue;
        label->setText(QString::fromStdU16String(text));
        // The label widens but does not shrink: at width 100, a text needing 140 makes it 140, and
        // a later one needing 80 leaves it there.
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    }
}

}  // namespace tavrel
