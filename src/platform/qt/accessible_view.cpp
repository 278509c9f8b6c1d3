// Accessibility family on Qt: the main window's text view holds the shown article as an
// accessible text object (the article in reading order, its lines the view's own, character
// boxes, the caret at the start of the line being read) with each link as an accessible
// hyperlink child whose press action follows it, all answered from the reader's source
// (platform/accessibility.h). Every article is a new object, so that a screen reader reads it
// out when it takes the focus: when the window opens or comes back to the front and at every
// switch (or search match). The view's state is compared with the source whenever the event loop
// goes idle: another top row or reading line moves the caret; a new focused link moves the
// accessible focus. The keys Tab and Shift+Tab go to the reader's key handler instead of
// moving Qt's keyboard focus.
//
// The index list is a tree of entries inside its dialog, the focused entry announced; the search
// box and the font preview are texts in reading order (qt_accessible.h) that tell only what
// changed.
//
// Sections: state | link interface | article interface | view interface | index tree | reading
// texts | factory, keys and the idle check
#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>

#include <memory>
#include <vector>

#include "platform/accessibility.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_accessible.h"
#include "platform/qt/qt_translate.h"
#include "platform/qt/qt_window.h"

namespace tavrel {
namespace qt {
namespace {

// Keeps a record for each registered main window, index dialog and text widget, and builds Qt
// accessible interfaces from these records on demand. The Set functions at the end store a source
// and install, once, the factory and the idle hook. From then on Qt's queries reach an interface
// through Factory and are answered live from the source, while CheckAll compares stored numbers
// with the source and sends events for what changed. Link and tree entry interfaces are rebuilt
// when the source's generation differs. Reading texts are pushed in by the caller instead, and
// their events go out in that same call.
ReadingOrderFunction g_readingOrder = nullptr;

// ---- state -------------------------------------------------------------------------------------

struct ViewAccess {
    QPointer<MainWindow> window;
    const AccessibleViewSource* source = nullptr;
    std::uint32_t generation = 0, stamp = 0;
    int focusedLink = -1;
    int selectionStart = 0, selectionEnd = 0;
    bool seen = false, active = false;
    // The article's text object: a new one for every article, so that a screen reader meets
    // each article as a new object and reads it out (its own caret and name) when it takes the
    // focus. 0 before the first.
    QAccessible::Id article = 0;
    std::uint32_t articleGeneration = 0;
};

// What a view answers once its window has said goodbye: nothing.
const AccessibleViewSource kNoSource = {
    [] { return std::uint32_t{0}; },
    [] { return std::uint32_t{0}; },
    [] { return std::u16string_view(); },
    [] { return std::u16string_view(); },
    [] { return 0; },
    [](int, AccessibleLinkInfo*) { return false; },
    [](int, Rect*) { return false; },
    [] { return -1; },
    [](int) {},
    [](int, Rect*) { return false; },
    [](int, int) { return -1; },
    [](int* start, int* end) { *start = *end = 0; },
    [](int) {},
    [] { return 0; },
    [](int, int*, int*) { return false; },
    [](int* start, int* end) { *start = *end = 0; },
};

// One entry per main window, kept for the program's life: Qt's interfaces may outlive the window's
// handlers by a moment.
std::vector<std::unique_ptr<ViewAccess>>& Views() {
    // The entries are allocated one by one because interfaces and Check hold plain ViewAccess
    // pointers: the vector may move its elements when it grows, but the records themselves stay
    // where they are.
    static std::vector<std::unique_ptr<ViewAccess>> views;
    return views;
}

// Matches on the view widget inside the main window, not on the window itself. A record whose
// window is gone has a null pointer and is passed over. Null tells Factory that the object is not
// one of these views.
ViewAccess* AccessOfView(const QObject* view) {
    for (auto& a : Views())
        if (a->window && a->window->view() == view) return a.get();
    return nullptr;
}

// Copies the characters, so the string stays good after the source's view is no longer valid. The
// length is passed along, so the view needs no terminator.
QString FromView(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// Maps the corner to the screen and keeps the size. The right and bottom edges lie outside the
// box: left 10 and right 30 give a width of 20.
QRect ToScreen(const QWidget* widget, const Rect& r) {
    return QRect(widget->mapToGlobal(QPoint(r.left, r.top)),
                 QSize(r.right - r.left, r.bottom - r.top));
}

// A node without a widget of its own: an anchor object stands for it. Qt's cache deletes the
// node when its anchor goes, with the widget that owns it.
class VirtualNode : public QAccessibleInterface {
  public:
    VirtualNode(QWidget* owner) : owner_(owner), anchor_(new QObject(owner)) {}
    ~VirtualNode() override {
        if (anchor_) anchor_->deleteLater();
    }
    bool isValid() const override { return owner_ && anchor_; }
    QObject* object() const override { return anchor_; }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

  protected:
    QPointer<QWidget> owner_;
    QPointer<QObject> anchor_;
};

void Send(QAccessibleInterface* iface, QAccessible::Event type) {
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

// Registered interfaces by id: null once Qt has deleted one.
void DeleteById(QAccessible::Id id) {
    if (id != 0 && QAccessible::accessibleInterface(id) != nullptr)
        QAccessible::deleteAccessibleInterface(id);
}

// ---- link interface ----------------------------------------------------------------------------

class AccessibleLink : public VirtualNode,
                       public QAccessibleActionInterface,
                       public QAccessibleHyperlinkInterface {
  public:
    AccessibleLink(QWidget* view, QAccessibleInterface* article, ViewAccess* access, int index)
        : VirtualNode(view), article_(article), access_(access), index_(index) {}

    bool isValid() const override { return VirtualNode::isValid(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return article_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        AccessibleLinkInfo info{};
        if (!access_->source->link(index_, &info)) return {};
        if (t == QAccessible::Name) return FromView(info.name);
        if (t == QAccessible::Description) return FromView(info.description);
        return {};
    }
    QRect rect() const override {
        Rect box;
        if (!owner_ || !access_->source->linkRect(index_, &box)) return {};
        return ToScreen(owner_, box);
    }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.linked = true;
        s.focused = access_->source->focusedLink() == index_;
        Rect box;
        s.offscreen = !access_->source->linkRect(index_, &box);
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        if (t == QAccessible::HyperlinkInterface)
            return static_cast<QAccessibleHyperlinkInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction() || !access_->window) return;
        // Following the link replaces this interface: do it once the caller is done with it.
        const AccessibleViewSource* source = access_->source;
        const int index = index_;
        QPointer<MainWindow> window = access_->window;
        QMetaObject::invokeMethod(
            window,
            [source, index, window] {
                // Tested again when the call runs, since the window may have closed while the call
                // was waiting. The pointer covers a window object that is gone, destroyed() one
                // that still exists but has been torn down.
                if (window && !window->destroyed()) source->openLink(index);
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QString anchor() const override { return text(QAccessible::Name); }
    QString anchorTarget() const override { return text(QAccessible::Description); }
    // The range of the link in the view's text, or -1 when the source no longer has the link;
    // endIndex answers in the same way.
    int startIndex() const override {
        AccessibleLinkInfo info{};
        return access_->source->link(index_, &info) ? info.start : -1;
    }
    int endIndex() const override {
        AccessibleLinkInfo info{};
        return access_->source->link(index_, &info) ? info.end : -1;
    }

  private:
    QAccessibleInterface* article_;
    ViewAccess* access_;
    int index_;
};

// ---- article interface -------------------------------------------------------------------------

// The shown article: a read-only multi-line text named by its title, the caret at the start of
// the line being read, its lines the view's own, its links as children.
class AccessibleArticle : public VirtualNode, public QAccessibleTextInterface {
  public:
    AccessibleArticle(QWidget* view, ViewAccess* access) : VirtualNode(view), access_(access) {
        const int n = access_->source->linkCount();
        for (int i = 0; i < n; ++i) {
            auto* link = new AccessibleLink(view, this, access_, i);
            links_.push_back(QAccessible::registerAccessibleInterface(link));
        }
    }
    ~AccessibleArticle() override {
        for (QAccessible::Id id : links_) DeleteById(id);
    }
    AccessibleLink* Link(int index) const {
        if (index < 0 || index >= static_cast<int>(links_.size())) return nullptr;
        return static_cast<AccessibleLink*>(
            QAccessible::accessibleInterface(links_[static_cast<std::size_t>(index)]));
    }

    QAccessibleInterface* parent() const override {
        return owner_ ? QAccessible::queryAccessibleInterface(owner_) : nullptr;
    }
    int childCount() const override { return static_cast<int>(links_.size()); }
    QAccessibleInterface* child(int index) const override { return Link(index); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < links_.size(); ++i)
            if (QAccessible::accessibleInterface(links_[i]) == child) return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (AccessibleLink* link = Link(i); link && link->rect().contains(x, y)) return link;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return Link(access_->source->focusedLink());
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return FromView(access_->source->title());
        return {};
    }
    QRect rect() const override {
        return owner_ ? QRect(owner_->mapToGlobal(QPoint(0, 0)), owner_->size()) : QRect();
    }
    // A read-only multi-line text rather than a document: screen readers speak the name and
    // the caret's line of a text that takes the focus, where a document's is passed over.
    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.multiLine = true;
        s.focusable = true;
        s.focused = access_->window && access_->window->isActiveWindow() &&
                    access_->source->focusedLink() < 0;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                               : nullptr;
    }

    // Text: the reader's selection; the caret stands at the first character shown.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0) access_->source->selection(start, end);
    }
    int selectionCount() const override {
        int start = 0, end = 0;
        access_->source->selection(&start, &end);
        return start != end ? 1 : 0;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return access_->source->caret(); }
    void setCursorPosition(int position) override { access_->source->scrollTo(position); }
    QString text(int start, int end) const override {
        const QString all = FromView(access_->source->text());
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        end = end < 0 ? static_cast<int>(all.size())
                      : std::clamp(end, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(access_->source->text().size()); }
    QRect characterRect(int offset) const override {
        Rect box;
        if (!owner_ || !access_->source->characterRect(offset, &box)) return {};
        return ToScreen(owner_, box);
    }
    int offsetAtPoint(const QPoint& point) const override {
        if (!owner_) return -1;
        const QPoint p = owner_->mapFromGlobal(point);
        return access_->source->offsetAt(p.x(), p.y());
    }
    void scrollToSubstring(int start, int) override { access_->source->scrollTo(start); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
    // Lines are the lines drawn; other boundaries are Qt's, over the whole text.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        if (type == QAccessible::LineBoundary) return Line(offset, start, end);
        return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
        int s = 0, e = 0;
        if (!access_->source->lineAt(offset, &s, &e) || s == 0) return Empty(start, end);
        return Line(s - 1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
        int s = 0, e = 0;
        if (!access_->source->lineAt(offset, &s, &e) || e >= characterCount())
            return Empty(start, end);
        return Line(e, start, end);
    }

  private:
    QString Line(int offset, int* start, int* end) const {
        if (!access_->source->lineAt(offset, start, end)) return Empty(start, end);
        return text(*start, *end);
    }
    QString Empty(int* start, int* end) const {
        *start = *end = characterCount();
        return {};
    }

    ViewAccess* access_;
    std::vector<QAccessible::Id> links_;
};

// The article of the view's source now, made when the article changed.
AccessibleArticle* Article(ViewAccess* access) {
    if (!access->window || access->source == nullptr) return nullptr;
    const std::uint32_t g = access->source->generation();
    auto* current =
        access->article != 0
            ? static_cast<AccessibleArticle*>(QAccessible::accessibleInterface(access->article))
            : nullptr;
    if (current != nullptr && g == access->articleGeneration) return current;
    DeleteById(access->article);
    auto* article = new AccessibleArticle(access->window->view(), access);
    access->article = QAccessible::registerAccessibleInterface(article);
    access->articleGeneration = g;
    return article;
}

// ---- view interface ----------------------------------------------------------------------------

// The text area: its own widgets (the scroll bar) and the article.
class AccessibleView : public QAccessibleWidget {
  public:
    AccessibleView(QWidget* view, ViewAccess* access)
        : QAccessibleWidget(view, QAccessible::Pane), access_(access) {}

    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return Article(access_);
        return QAccessibleWidget::child(index - 1);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == Article(access_)) return 0;
        const int i = QAccessibleWidget::indexOfChild(child);
        return i < 0 ? -1 : i + 1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        AccessibleArticle* article = Article(access_);
        if (article != nullptr) {
            if (QAccessibleInterface* link = article->childAt(x, y)) return link;
        }
        if (QAccessibleInterface* widget = QAccessibleWidget::childAt(x, y)) return widget;
        return article;
    }
    QAccessibleInterface* focusChild() const override {
        AccessibleArticle* article = Article(access_);
        if (article == nullptr) return nullptr;
        if (QAccessibleInterface* link = article->focusChild()) return link;
        return article;
    }

  private:
    ViewAccess* access_;
};

// ---- index tree --------------------------------------------------------------------------------

struct TreeAccess {
    QPointer<QWidget> dialog;
    const AccessibleTreeSource* source = nullptr;
    std::uint32_t generation = 0;
    int focused = -1;
    bool seen = false;
};

const AccessibleTreeSource kNoTree = {
    [] { return std::uint32_t{0}; },
    [] { return 0; },
    [](int, AccessibleTreeItem*) { return false; },
    [](int, Rect*) { return false; },
    [](int) {},
    [] { return -1; },
};

std::vector<std::unique_ptr<TreeAccess>>& Trees() {
    static std::vector<std::unique_ptr<TreeAccess>> trees;
    return trees;
}

TreeAccess* TreeOf(const QObject* dialog) {
    for (auto& t : Trees())
        if (t->dialog && t->dialog == dialog) return t.get();
    return nullptr;
}

class AccessibleTree;

class AccessibleTreeEntry : public VirtualNode, public QAccessibleActionInterface {
  public:
    AccessibleTreeEntry(QWidget* dialog, TreeAccess* access, AccessibleTree* tree, int index)
        : VirtualNode(dialog), access_(access), tree_(tree), index_(index) {}
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        AccessibleTreeItem item{};
        if (!access_->source->item(index_, &item)) return {};
        if (t == QAccessible::Name) return FromView(item.name);
        if (t == QAccessible::Description && item.bookmarked) return QStringLiteral("bookmarked");
        return {};
    }
    QRect rect() const override {
        Rect box;
        if (!owner_ || !access_->source->itemRect(index_, &box)) return {};
        return ToScreen(owner_, box);
    }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        AccessibleTreeItem item{};
        if (!access_->source->item(index_, &item)) return s;
        s.selectable = true;
        s.selected = item.selected;
        s.focusable = true;
        s.focused = item.focused;
        s.expandable = item.group;
        s.expanded = item.group && item.expanded;
        s.collapsed = item.group && !item.expanded;
        s.offscreen = !item.shown;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction() || !owner_) return;
        const AccessibleTreeSource* source = access_->source;
        const int index = index_;
        QPointer<QWidget> dialog = owner_;
        QMetaObject::invokeMethod(
            dialog,
            [source, index, dialog] {
                if (!dialog) return;
                source->activate(index);
                dialog->update();
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    TreeAccess* access_;
    AccessibleTree* tree_;
    int index_;
};

class AccessibleTree : public VirtualNode {
  public:
    AccessibleTree(QWidget* dialog, TreeAccess* access) : VirtualNode(dialog), access_(access) {}
    ~AccessibleTree() override { Drop(); }
    // Entries answer by index from the source: they are made again only when their number
    // changes (a group opened or closed), not when the list scrolls.
    void Sync() {
        const int n = access_->source->count();
        if (built_ && n == static_cast<int>(entries_.size())) return;
        Drop();
        for (int i = 0; i < n; ++i) {
            auto* entry = new AccessibleTreeEntry(owner_, access_, this, i);
            QAccessible::registerAccessibleInterface(entry);
            entries_.push_back(entry);
        }
        built_ = true;
    }
    // The entries made so far, without making them again.
    int BuiltCount() const { return static_cast<int>(entries_.size()); }
    AccessibleTreeEntry* Entry(int index) {
        Sync();
        return index >= 0 && index < static_cast<int>(entries_.size())
                   ? entries_[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return const_cast<AccessibleTree*>(this)->Entry(access_->source->focused());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const_cast<AccessibleTree*>(this)->Sync();
        for (AccessibleTreeEntry* e : entries_)
            if (e->rect().contains(x, y)) return e;
        return nullptr;
    }
    QAccessibleInterface* parent() const override {
        return owner_ ? QAccessible::queryAccessibleInterface(owner_) : nullptr;
    }
    QAccessibleInterface* child(int index) const override {
        const_cast<AccessibleTree*>(this)->Sync();
        return index >= 0 && index < static_cast<int>(entries_.size()) ? entries_[index] : nullptr;
    }
    int childCount() const override {
        const_cast<AccessibleTree*>(this)->Sync();
        return static_cast<int>(entries_.size());
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i] == child) return static_cast<int>(i);
        return -1;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? Translate(kDialogContext, std::string_view("Index"))
                                      : QString();
    }
    QRect rect() const override {
        return owner_ ? QRect(owner_->mapToGlobal(QPoint(0, 0)), owner_->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Tree; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.focused = owner_ && owner_->isActiveWindow();
        return s;
    }

  private:
    void Drop() {
        for (AccessibleTreeEntry* e : entries_)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(e));
        entries_.clear();
        built_ = false;
    }
    TreeAccess* access_;
    std::vector<AccessibleTreeEntry*> entries_;
    bool built_ = false;
};

// Defined down here because turning the tree pointer into its base class needs the complete
// AccessibleTree type, which is only declared where the entry class stands.
QAccessibleInterface* AccessibleTreeEntry::parent() const {
    return tree_;
}

// The dialog with the tree as a child beside its own widgets.
class AccessibleTreeDialog : public QAccessibleWidget {
  public:
    AccessibleTreeDialog(QWidget* dialog, TreeAccess* access)
        : QAccessibleWidget(dialog, QAccessible::Dialog),
          tree_(new AccessibleTree(dialog, access)) {
        // Qt's cache owns the tree from here on; the destructor therefore takes it out by its id,
        // which in turn drops the entries.
        QAccessible::registerAccessibleInterface(tree_);
    }
    ~AccessibleTreeDialog() override {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(tree_));
    }
    AccessibleTree* tree() const { return tree_; }
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        // The tree takes place 0 and the dialog's own widgets move up by one: child 1 is widget 0.
        // indexOfChild adds the one back but passes on -1 for a stranger, which would otherwise
        // turn into 0, the tree's place.
        return index == 0 ? tree_ : QAccessibleWidget::child(index - 1);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == tree_) return 0;
        const int i = QAccessibleWidget::indexOfChild(child);
        return i < 0 ? -1 : i + 1;
    }
    QAccessibleInterface* focusChild() const override { return tree_; }

  private:
    AccessibleTree* tree_;
};

// Tells the assistive programs what changed in the list; the focused entry is announced when
// the dialog opens, when the focus moves and when its group opens or closes.
void CheckTree(TreeAccess& t) {
    if (!t.dialog || t.source == nullptr) return;
    const std::uint32_t g = t.source->generation();
    const int focused = t.source->focused();
    const bool changed = g != t.generation, refocused = !t.seen || focused != t.focused;
    t.generation = g;
    t.focused = focused;
    if (!QAccessible::isActive()) {
        t.seen = false;
        return;
    }
    // Until the dialog is in front, its focus is still to be announced.
    t.seen = t.dialog->isActiveWindow();
    if (!changed && !refocused) return;
    auto* iface =
        dynamic_cast<AccessibleTreeDialog*>(QAccessible::queryAccessibleInterface(t.dialog));
    if (iface == nullptr) return;
    AccessibleTree* tree = iface->tree();
    const int before = tree->BuiltCount();
    tree->Sync();
    if (changed) Send(tree, QAccessible::ObjectReorder);
    AccessibleTreeEntry* entry = tree->Entry(focused);
    if (entry == nullptr || !t.dialog->isActiveWindow()) return;
    // A group opened or closed: its heading's new state.
    if (refocused || tree->childCount() != before) Send(entry, QAccessible::Focus);
}

// ---- reading texts -----------------------------------------------------------------------------

struct ReadingText {
    QString name;
    QString text;  // reading order
    bool editable = false;
    int caret = -1, selStart = 0, selEnd = 0;  // reading order
};

QHash<const QObject*, ReadingText>& ReadingTexts() {
    static QHash<const QObject*, ReadingText> texts;
    return texts;
}

class AccessibleReadingText : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit AccessibleReadingText(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::EditableText) {}
    const ReadingText& R() const {
        static const ReadingText none;
        auto it = ReadingTexts().constFind(object());
        return it == ReadingTexts().constEnd() ? none : *it;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return R().text;
        if (t == QAccessible::Name && !R().name.isEmpty()) return R().name;
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = !R().editable;
        s.editable = R().editable;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    void selection(int, int* start, int* end) const override {
        *start = R().selStart;
        *end = R().selEnd;
    }
    int selectionCount() const override { return R().selStart != R().selEnd ? 1 : 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return std::max(0, R().caret); }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        const QString& all = R().text;
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        end = end < 0 ? static_cast<int>(all.size())
                      : std::clamp(end, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(R().text.size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
};

// ---- factory, keys and the idle check ----------------------------------------------------------

QAccessibleInterface* Factory(const QString&, QObject* object) {
    // Matches by object, not by class name. The casts to QWidget hold because the three registries
    // are filled with widgets alone. Null at the end leaves the object to Qt's other factories.
    if (ReadingTexts().contains(object))
        return new AccessibleReadingText(static_cast<QWidget*>(object));
    if (TreeAccess* tree = TreeOf(object))
        return new AccessibleTreeDialog(static_cast<QWidget*>(object), tree);
    ViewAccess* access = AccessOfView(object);
    if (access == nullptr) return nullptr;
    return new AccessibleView(static_cast<QWidget*>(object), access);
}

// Compares the view with what was last announced and tells the assistive programs. The article
// takes the focus when the window opens or comes back to the front, and at every switch as a
// new object; a screen reader then speaks its title and the line at the caret.
void Check(ViewAccess& a) {
    if (!a.window || a.window->destroyed() || a.source == nullptr) return;
    if (!QAccessible::isActive()) {  // nobody listens: start afresh when somebody does
        a.seen = false;
        return;
    }
    const std::uint32_t generation = a.source->generation();
    const std::uint32_t stamp = a.source->viewStamp();
    const int focused = a.source->focusedLink();
    int selectionStart = 0, selectionEnd = 0;
    a.source->selection(&selectionStart, &selectionEnd);
    const bool reselected = selectionStart != a.selectionStart || selectionEnd != a.selectionEnd;
    a.selectionStart = selectionStart;
    a.selectionEnd = selectionEnd;
    const bool active = a.window->isActiveWindow();
    const bool first = !a.seen;
    const bool switched = !first && generation != a.generation, moved = !first && stamp != a.stamp,
               refocused = focused != a.focusedLink, activated = active && (first || !a.active);
    a.seen = true;
    a.generation = generation;
    a.stamp = stamp;
    a.focusedLink = focused;
    a.active = active;
    AccessibleArticle* article = Article(&a);
    if (article == nullptr) return;
    QWidget* view = a.window->view();
    if (switched) {
        QAccessibleEvent reordered(view, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reordered);
    }
    if (active && focused < 0 && (switched || activated || refocused))
        Send(article, QAccessible::Focus);
    if (moved && !switched) {
        QAccessibleTextCursorEvent caret(article, article->cursorPosition());
        QAccessible::updateAccessibility(&caret);
        Send(article, QAccessible::VisibleDataChanged);
    }
    if (reselected && !switched) {
        QAccessibleTextSelectionEvent selected(article, selectionStart, selectionEnd);
        QAccessible::updateAccessibility(&selected);
    }
    if (active && focused >= 0 && (refocused || activated)) {
        if (AccessibleLink* link = article->Link(focused)) Send(link, QAccessible::Focus);
    }
}

// Before the event loop sleeps: what changed since the last look is announced.
void CheckAll() {
    for (auto& a : Views()) Check(*a);
    for (auto& t : Trees()) CheckTree(*t);
}

// The idle check runs only while an assistive technology listens: it is connected when one
// starts listening and disconnected when the last one goes. What changed while nobody listened
// is not news: the views start afresh and the trees take their present generation.
void Listen(bool active) {
    static QMetaObject::Connection idle;
    if (active == static_cast<bool>(idle)) return;
    if (!active) {
        QObject::disconnect(idle);
        idle = {};
        return;
    }
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr) return;
    for (auto& a : Views()) a->seen = false;
    for (auto& t : Trees())
        if (t->dialog && t->source) t->generation = t->source->generation();
    idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, CheckAll);
}

class ActivationWatch : public QAccessible::ActivationObserver {
  public:
    void accessibilityActiveChanged(bool active) override { Listen(active); }
};

// Tab and Shift+Tab are the reader's keys in the main window, never Qt's focus chain.
class LinkKeys : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        if (auto* main = qobject_cast<MainWindow*>(watched)) main->DeliverKey(KeyPressOf(*key));
        return true;
    }
};

void InstallOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    QAccessible::installFactory(Factory);
    static ActivationWatch watch;
    QAccessible::installActivationObserver(&watch);
    Listen(QAccessible::isActive());
}

}  // namespace
}  // namespace qt

void SetAccessibleViewSource(WindowHandle window, const AccessibleViewSource* source) {
    qt::MainWindow* main = qt::MainWindowOf(window);
    if (main == nullptr) return;
    qt::InstallOnce();
    qt::ViewAccess* access = nullptr;
    // Setting a source again for the same window reuses its record, so the interfaces already
    // handed out, which point to that record, see the new source.
    for (auto& a : qt::Views())
        if (a->window == main) access = a.get();
    if (access == nullptr) {
        qt::Views().push_back(std::make_unique<qt::ViewAccess>());
        access = qt::Views().back().get();
        access->window = main;
    }
    // Never null from here on: the interfaces call through it without a test. The link children
    // are rebuilt on a change of generation, not of source, so a new source needs a generation
    // that differs from the old one's.
    access->source = source ? source : &qt::kNoSource;
    // Once per window; the filter is known by its name (it has no meta-object of its own).
    static const QString kLinkKeys = QStringLiteral("tavrelLinkKeys");
    if (main->findChild<QObject*>(kLinkKeys, Qt::FindDirectChildrenOnly) == nullptr) {
        // The window is the parent, so the filter is deleted with it.
        auto* keys = new qt::LinkKeys(main);
        keys->setObjectName(kLinkKeys);
        main->installEventFilter(keys);
    }
}

}  // namespace tavrel

namespace tavrel {

void SetAccessibleReadingOrder(ReadingOrderFunction toReadingOrder) {
    // Used by later SetAccessibleReadingText calls; texts already stored are not turned again.
    qt::g_readingOrder = toReadingOrder;
}

void SetAccessibleTreeSource(WindowHandle dialog, const AccessibleTreeSource* source) {
    QWidget* widget = qt::WidgetOf(dialog);
    if (widget == nullptr) return;
    qt::InstallOnce();
    auto& trees = qt::Trees();
    // Drops the records of dialogs that are gone, so opening the dialog again and again does not
    // pile them up. The records of main windows are kept instead.
    std::erase_if(trees, [](const auto& t) { return !t->dialog; });
    qt::TreeAccess* access = qt::TreeOf(widget);
    if (access == nullptr) {
        trees.push_back(std::make_unique<qt::TreeAccess>());
        access = trees.back().get();
        access->dialog = widget;
    }
    access->source = source ? source : &qt::kNoTree;
}

}  // namespace tavrel

namespace tavrel::qt {

void SetAccessibleReadingText(QWidget* widget, const QString& visual, bool editable, int caret,
                              int selStart, int selEnd, const QString& name) {
    if (widget == nullptr) return;
    InstallOnce();
    std::u16string s = visual.toStdU16String();
    for (char16_t& c : s)
        if (c >= 0xE0 && c <= 0xFA) c = static_cast<char16_t>(0x5D0 + (c - 0xE0));
    if (g_readingOrder) g_readingOrder(s.data(), s.size());
    const int n = static_cast<int>(s.size());
    ReadingText r;
    r.text = QString::fromStdU16String(s);
    r.editable = editable;
    r.name = name;
    // The turn puts visual position p at n - p.
    r.caret = caret < 0 ? -1 : n - std::clamp(caret, 0, n);
    r.selStart = n - std::clamp(selEnd, 0, n);
    r.selEnd = n - std::clamp(selStart, 0, n);
    const bool known = ReadingTexts().contains(widget);
    const ReadingText old = ReadingTexts().value(widget);
    ReadingTexts().insert(widget, r);
    if (!known)
        QObject::connect(widget, &QObject::destroyed, [widget] { ReadingTexts().remove(widget); });
    if (!known || !QAccessible::isActive()) return;
    if (old.text != r.text) {
        // Only what changed, so that a screen reader echoes the letter typed or removed rather
        // than the whole text.
        const qsizetype a = old.text.size(), b = r.text.size();
        qsizetype head = 0, tail = 0;
        while (head < a && head < b && old.text[head] == r.text[head]) ++head;
        while (tail < a - head && tail < b - head && old.text[a - 1 - tail] == r.text[b - 1 - tail])
            ++tail;
        const QString removed = old.text.mid(head, a - head - tail);
        const QString inserted = r.text.mid(head, b - head - tail);
        const int at = static_cast<int>(head);
        if (removed.isEmpty()) {
            QAccessibleTextInsertEvent insert(widget, at, inserted);
            QAccessible::updateAccessibility(&insert);
        } else if (inserted.isEmpty()) {
            QAccessibleTextRemoveEvent remove(widget, at, removed);
            QAccessible::updateAccessibility(&remove);
        } else {
            QAccessibleTextUpdateEvent update(widget, at, removed, inserted);
            QAccessible::updateAccessibility(&update);
        }
    }
    if (old.caret != r.caret && r.caret >= 0) {
        QAccessibleTextCursorEvent moved(widget, r.caret);
        QAccessible::updateAccessibility(&moved);
    }
}

}  // namespace tavrel::qt
