// Accessibility family on Qt: the main window's text view as an accessible text object (the
// article in reading order, character boxes, the caret at the first character shown) with each
// link as an accessible hyperlink child whose press action follows it, all answered from the
// reader's source (platform/accessibility.h). The view's state is compared with the source
// whenever the event loop goes idle: a new generation (another article) replaces the link
// children and announces the new title; a new top row moves the caret; a new focused link moves
// the accessible focus. The keys Tab and Shift+Tab go to the reader's key handler instead of
// moving Qt's keyboard focus.
//
// The index list is a tree of entries inside its dialog; the search box and the font preview are
// texts in reading order (qt_accessible.h).
//
// Sections: state | link interface | view interface | index tree | reading texts | factory, keys
// and the idle check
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
#include "platform/qt/qt_window.h"

namespace tavrel {
namespace qt {
namespace {

ReadingOrderFunction g_readingOrder = nullptr;

// ---- state -------------------------------------------------------------------------------------

class AccessibleView;

struct ViewAccess {
    QPointer<MainWindow> window;
    const AccessibleViewSource* source = nullptr;
    std::uint32_t generation = 0, stamp = 0;
    int focusedLink = -1;
    bool seen = false;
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
};

// One entry per main window, kept for the program's life: Qt's interfaces may outlive the window's
// handlers by a moment.
std::vector<std::unique_ptr<ViewAccess>>& Views() {
    static std::vector<std::unique_ptr<ViewAccess>> views;
    return views;
}

ViewAccess* AccessOfView(const QObject* view) {
    for (auto& a : Views())
        if (a->window && a->window->view() == view) return a.get();
    return nullptr;
}

QString FromView(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

QRect ToScreen(const QWidget* widget, const Rect& r) {
    return QRect(widget->mapToGlobal(QPoint(r.left, r.top)),
                 QSize(r.right - r.left, r.bottom - r.top));
}

// ---- link interface ----------------------------------------------------------------------------

class AccessibleLink : public QAccessibleInterface,
                       public QAccessibleActionInterface,
                       public QAccessibleHyperlinkInterface {
  public:
    AccessibleLink(QWidget* view, ViewAccess* access, int index)
        : view_(view), anchor_(new QObject(view)), access_(access), index_(index) {}
    ~AccessibleLink() override {
        if (anchor_) anchor_->deleteLater();
    }

    bool isValid() const override { return view_ && anchor_; }
    QObject* object() const override { return anchor_; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr;
    }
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
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        Rect box;
        if (!view_ || !access_->source->linkRect(index_, &box)) return {};
        return ToScreen(view_, box);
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
                if (window && !window->destroyed()) source->openLink(index);
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QString anchor() const override { return text(QAccessible::Name); }
    QString anchorTarget() const override { return text(QAccessible::Description); }
    int startIndex() const override {
        AccessibleLinkInfo info{};
        return access_->source->link(index_, &info) ? info.start : -1;
    }
    int endIndex() const override {
        AccessibleLinkInfo info{};
        return access_->source->link(index_, &info) ? info.end : -1;
    }

  private:
    QPointer<QWidget> view_;
    QPointer<QObject> anchor_;
    ViewAccess* access_;
    int index_;
};

// ---- view interface ----------------------------------------------------------------------------

class AccessibleView : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    // A read-only multi-line text rather than a document: screen readers speak the name of a
    // text that takes the focus (the title, at every switch), where a document's is passed over.
    AccessibleView(QWidget* view, ViewAccess* access)
        : QAccessibleWidget(view, QAccessible::EditableText), access_(access) {}
    ~AccessibleView() override { DropLinks(); }

    // Makes the link children match the source's links.
    void SyncLinks() {
        const std::uint32_t g = access_->source->generation();
        if (linksBuilt_ && g == linksGeneration_) return;
        DropLinks();
        const int n = access_->source->linkCount();
        for (int i = 0; i < n; ++i) {
            auto* link = new AccessibleLink(widget(), access_, i);
            QAccessible::registerAccessibleInterface(link);
            links_.push_back(link);
        }
        linksGeneration_ = g;
        linksBuilt_ = true;
    }
    AccessibleLink* Link(int index) {
        SyncLinks();
        return index >= 0 && index < static_cast<int>(links_.size()) ? links_[index] : nullptr;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return FromView(access_->source->title());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.focusable = true;
        s.focused =
            access_->window && access_->window->hasFocus() && access_->source->focusedLink() < 0;
        return s;
    }
    int childCount() const override {
        const_cast<AccessibleView*>(this)->SyncLinks();
        return QAccessibleWidget::childCount() + static_cast<int>(links_.size());
    }
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        return const_cast<AccessibleView*>(this)->Link(index - widgets);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const_cast<AccessibleView*>(this)->SyncLinks();
        for (std::size_t i = 0; i < links_.size(); ++i)
            if (links_[i] == child) return QAccessibleWidget::childCount() + static_cast<int>(i);
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const_cast<AccessibleView*>(this)->SyncLinks();
        for (AccessibleLink* link : links_)
            if (link->rect().contains(x, y)) return link;
        return QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface* focusChild() const override {
        const int f = access_->source->focusedLink();
        if (f >= 0) return const_cast<AccessibleView*>(this)->Link(f);
        return nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Text: no selection; the caret stands at the first character shown.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override {
        int start = 0, end = 0;
        access_->source->visibleRange(&start, &end);
        return start;
    }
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
        if (!access_->source->characterRect(offset, &box)) return {};
        return ToScreen(widget(), box);
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint p = widget()->mapFromGlobal(point);
        return access_->source->offsetAt(p.x(), p.y());
    }
    void scrollToSubstring(int start, int) override { access_->source->scrollTo(start); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

  private:
    void DropLinks() {
        for (AccessibleLink* link : links_)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(link));
        links_.clear();
        linksBuilt_ = false;
    }

    ViewAccess* access_;
    std::vector<AccessibleLink*> links_;
    std::uint32_t linksGeneration_ = 0;
    bool linksBuilt_ = false;
};

// ---- index tree --------------------------------------------------------------------------------

struct TreeAccess {
    QPointer<QWidget> dialog;
    const AccessibleTreeSource* source = nullptr;
    std::uint32_t generation = 0;
};

const AccessibleTreeSource kNoTree = {
    [] { return std::uint32_t{0}; },
    [] { return 0; },
    [](int, AccessibleTreeItem*) { return false; },
    [](int, Rect*) { return false; },
    [](int) {},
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

// A node without a widget of its own: an anchor object stands for it.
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
        if (t != QAccessible::Name || !access_->source->item(index_, &item)) return {};
        return FromView(item.name);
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
    void Sync() {
        const std::uint32_t g = access_->source->generation();
        if (built_ && g == generation_) return;
        Drop();
        const int n = access_->source->count();
        for (int i = 0; i < n; ++i) {
            auto* entry = new AccessibleTreeEntry(owner_, access_, this, i);
            QAccessible::registerAccessibleInterface(entry);
            entries_.push_back(entry);
        }
        generation_ = g;
        built_ = true;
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
        return t == QAccessible::Name ? QStringLiteral("Index") : QString();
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
    std::uint32_t generation_ = 0;
    bool built_ = false;
};

QAccessibleInterface* AccessibleTreeEntry::parent() const {
    return tree_;
}

// The dialog with the tree as a child beside its own widgets.
class AccessibleTreeDialog : public QAccessibleWidget {
  public:
    AccessibleTreeDialog(QWidget* dialog, TreeAccess* access)
        : QAccessibleWidget(dialog, QAccessible::Dialog),
          tree_(new AccessibleTree(dialog, access)) {
        QAccessible::registerAccessibleInterface(tree_);
    }
    ~AccessibleTreeDialog() override {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(tree_));
    }
    AccessibleTree* tree() const { return tree_; }
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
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

void CheckTree(TreeAccess& t) {
    if (!t.dialog || t.source == nullptr) return;
    const std::uint32_t g = t.source->generation();
    if (g == t.generation) return;
    t.generation = g;
    if (!QAccessible::isActive()) return;
    auto* iface =
        dynamic_cast<AccessibleTreeDialog*>(QAccessible::queryAccessibleInterface(t.dialog));
    if (iface == nullptr) return;
    iface->tree()->Sync();
    QAccessibleEvent reordered(iface->tree(), QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
}

// ---- reading texts -----------------------------------------------------------------------------

struct ReadingText {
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
    if (ReadingTexts().contains(object))
        return new AccessibleReadingText(static_cast<QWidget*>(object));
    if (TreeAccess* tree = TreeOf(object))
        return new AccessibleTreeDialog(static_cast<QWidget*>(object), tree);
    ViewAccess* access = AccessOfView(object);
    if (access == nullptr) return nullptr;
    return new AccessibleView(static_cast<QWidget*>(object), access);
}

// Compares the view with what was last announced and tells the assistive programs.
void Check(ViewAccess& a) {
    if (!a.window || a.window->destroyed() || a.source == nullptr) return;
    if (!QAccessible::isActive()) {  // nobody listens: start afresh when somebody does
        a.seen = false;
        return;
    }
    const std::uint32_t generation = a.source->generation();
    const std::uint32_t stamp = a.source->viewStamp();
    const int focused = a.source->focusedLink();
    const bool first = !a.seen;
    const bool switched = generation != a.generation, moved = stamp != a.stamp,
               refocused = focused != a.focusedLink;
    a.seen = true;
    a.generation = generation;
    a.stamp = stamp;
    a.focusedLink = focused;
    if (first) return;
    QWidget* view = a.window->view();
    auto* iface = dynamic_cast<AccessibleView*>(QAccessible::queryAccessibleInterface(view));
    if (iface == nullptr) return;
    if (switched) {
        iface->SyncLinks();
        QAccessibleEvent reordered(view, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reordered);
        QAccessibleTextUpdateEvent text(view, 0, QString(), iface->text(0, -1));
        QAccessible::updateAccessibility(&text);
        // The new title: the name of the object that has the focus is what is spoken.
        QAccessibleEvent name(view, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&name);
        if (a.window->isActiveWindow() && focused < 0) {
            QAccessibleEvent focus(view, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
    if (moved || switched) {
        QAccessibleTextCursorEvent caret(view, iface->cursorPosition());
        QAccessible::updateAccessibility(&caret);
        QAccessibleEvent visible(view, QAccessible::VisibleDataChanged);
        QAccessible::updateAccessibility(&visible);
    }
    if (refocused && focused >= 0) {
        if (AccessibleLink* link = iface->Link(focused)) {
            QAccessibleEvent focus(link, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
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
    for (auto& a : qt::Views())
        if (a->window == main) access = a.get();
    if (access == nullptr) {
        qt::Views().push_back(std::make_unique<qt::ViewAccess>());
        access = qt::Views().back().get();
        access->window = main;
    }
    access->source = source ? source : &qt::kNoSource;
    // Once per window; the filter is known by its name (it has no meta-object of its own).
    static const QString kLinkKeys = QStringLiteral("tavrelLinkKeys");
    if (main->findChild<QObject*>(kLinkKeys, Qt::FindDirectChildrenOnly) == nullptr) {
        auto* keys = new qt::LinkKeys(main);
        keys->setObjectName(kLinkKeys);
        main->installEventFilter(keys);
    }
}

}  // namespace tavrel

namespace tavrel {

void SetAccessibleReadingOrder(ReadingOrderFunction toReadingOrder) {
    qt::g_readingOrder = toReadingOrder;
}

void SetAccessibleTreeSource(WindowHandle dialog, const AccessibleTreeSource* source) {
    QWidget* widget = qt::WidgetOf(dialog);
    if (widget == nullptr) return;
    qt::InstallOnce();
    auto& trees = qt::Trees();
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
                              int selStart, int selEnd) {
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
        QAccessibleTextUpdateEvent update(widget, 0, old.text, r.text);
        QAccessible::updateAccessibility(&update);
    }
    if (old.caret != r.caret && r.caret >= 0) {
        QAccessibleTextCursorEvent moved(widget, r.caret);
        QAccessible::updateAccessibility(&moved);
    }
}

}  // namespace tavrel::qt
