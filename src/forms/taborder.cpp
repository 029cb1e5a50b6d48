#include "forms/taborder.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace zerv {

namespace {

const char kFrameProperty[] = "zervReadsAsFrame";
const char kTogetherProperty[] = "zervReadTogether";

bool isWhole(const QWidget *w)
{
    return isWholeControl(w);
}

bool takesTab(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// A widget that hands its focus to a part of its own (a tab control to its tab bar, a diagram to its
// view): Tab stops at it on the way in, whatever its own focus, so it stands just before its parts.
bool handsFocusInside(const QWidget *w)
{
    const QWidget *proxy = w->focusProxy();
    while (proxy && proxy->focusProxy())
        proxy = proxy->focusProxy();
    return proxy && w->isAncestorOf(proxy) && (proxy->focusPolicy() & Qt::TabFocus);
}

// What the user sees as one group of controls: a group box, a framed panel, a scroll area, a
// widget that draws an outline.
bool isFrame(const QWidget *w)
{
    if (qobject_cast<const QGroupBox *>(w) || qobject_cast<const QScrollArea *>(w) || readsAsFrame(w))
        return true;
    if (isWhole(w) || qobject_cast<const QStackedWidget *>(w) || qobject_cast<const QLabel *>(w))
        return false;
    const auto *frame = qobject_cast<const QFrame *>(w);
    if (!frame)
        return false;
    const QFrame::Shape shape = frame->frameShape();
    return shape != QFrame::NoFrame && shape != QFrame::HLine && shape != QFrame::VLine;
}

bool isBox(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QPlainTextEdit *>(w)
           || qobject_cast<const QTextEdit *>(w);
}

// One thing in the reading order of a group: a control, or a frame with its controls in order.
struct Item
{
    QRect rect; // in the group's coordinates
    QList<QWidget *> controls;
};

// What collect finds in a group: its items, and the frames drawn round some of them that hold no
// controls of their own (an outline beneath its sibling controls), in the group's coordinates.
struct Found
{
    QList<Item> items;
    QList<QRect> outlines;
};

QList<QWidget *> groupOrder(QWidget *group);

// A page of a tab control or a stack: a control of its own (a grid as the page), or its controls.
QList<QWidget *> pageOrder(QWidget *page)
{
    QList<QWidget *> out;
    if (takesTab(page) || handsFocusInside(page))
        out.append(page);
    if (!isWhole(page))
        out += groupOrder(page);
    return out;
}

QList<QWidget *> pagesOrder(QStackedWidget *pages)
{
    QWidget *shown = pages->currentWidget();
    return shown ? pageOrder(shown) : QList<QWidget *>();
}

QList<QWidget *> tabsOrder(QTabWidget *tabs)
{
    QList<QWidget *> page;
    if (QWidget *shown = tabs->currentWidget())
        page = pageOrder(shown);
    QList<QWidget *> out;
    if (handsFocusInside(tabs))
        out.append(tabs);
    if (takesTab(tabs->tabBar()))
        out.append(tabs->tabBar());
    out += page;
    return out;
}

// The items under parent, inside group: a widget that only holds others (no frame of its own)
// gives its controls to the group.
void collect(QWidget *group, QWidget *parent, Found &found)
{
    QList<Item> &items = found.items;
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // A hidden control keeps its place in the chain until it shows.
        if (!w || w->isWindow() || w->isHidden())
            continue;
        const QRect rect(w->mapTo(group, QPoint(0, 0)), w->size());
        QList<QWidget *> controls;
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            controls = tabsOrder(tabs);
        } else if (auto *pages = qobject_cast<QStackedWidget *>(w)) {
            controls = pagesOrder(pages);
        } else if (isFrame(w) || handsFocusInside(w)) {
            if (takesTab(w) || handsFocusInside(w))
                controls.append(w); // a group box with a tick of its own, a diagram
            controls += groupOrder(w);
        } else if (takesTab(w)) {
            items.append({rect, {w}});
            if (!isWhole(w))
                collect(group, w, found);
            continue;
        } else if (!isWhole(w)) {
            collect(group, w, found);
            continue;
        }
        if (!controls.isEmpty())
            items.append({rect, controls});
        else if (isFrame(w) && !qobject_cast<QScrollArea *>(w))
            found.outlines.append(rect);
    }
}

// One row: the tops less than half the smaller height apart.
bool sameRow(const QRect &first, const QRect &other)
{
    return other.top() - first.top() < std::min(first.height(), other.height()) / 2 + 1;
}

// The items in reading order: top to bottom, the items of one row from left to right.
QList<QWidget *> inReadingOrder(QList<Item> items)
{
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    QList<QWidget *> out;
    for (qsizetype start = 0; start < items.size();) {
        qsizetype end = start + 1;
        while (end < items.size() && sameRow(items.at(start).rect, items.at(end).rect))
            ++end;
        std::stable_sort(items.begin() + start, items.begin() + end,
                         [](const Item &a, const Item &b) { return a.rect.left() < b.rect.left(); });
        for (qsizetype i = start; i < end; ++i)
            out += items.at(i).controls;
        start = end;
    }
    return out;
}

// The items taken out of `items` by `belongs`, made one item: their controls in reading order,
// standing where `rect` and they stand. Nothing when none belongs.
void joinItems(QList<Item> &items, QRect rect, const std::function<bool(const Item &)> &belongs)
{
    QList<Item> members;
    for (qsizetype i = 0; i < items.size();) {
        if (belongs(items.at(i))) {
            rect = rect.isValid() ? rect.united(items.at(i).rect) : items.at(i).rect;
            members.append(items.takeAt(i));
        } else {
            ++i;
        }
    }
    if (!members.isEmpty())
        items.append({rect, inReadingOrder(members)});
}

QVariant togetherKey(const Item &item)
{
    return item.controls.size() == 1 ? item.controls.first()->property(kTogetherProperty) : QVariant();
}

QList<QWidget *> groupOrder(QWidget *group)
{
    Found found;
    collect(group, group, found);
    QList<Item> &items = found.items;
    // Controls read together, then what each outline holds, the smallest outline first: one item
    // each, so that Tab goes through them before it goes on.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QVariant key = togetherKey(items.at(i));
        if (key.isValid())
            joinItems(items, QRect(), [&key](const Item &item) { return togetherKey(item) == key; });
    }
    std::stable_sort(found.outlines.begin(), found.outlines.end(), [](const QRect &a, const QRect &b) {
        return qint64(a.width()) * a.height() < qint64(b.width()) * b.height();
    });
    for (const QRect &outline : std::as_const(found.outlines)) {
        joinItems(items, outline, [&outline](const Item &item) {
            return item.rect != outline && outline.contains(item.rect.center());
        });
    }
    return inReadingOrder(items);
}

bool reachableNow(const QWidget *w, const QWidget *window)
{
    return w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

} // namespace

QList<QWidget *> readingOrder(QWidget *window)
{
    if (!window)
        return {};
    if (auto *tabs = qobject_cast<QTabWidget *>(window))
        return tabsOrder(tabs);
    return groupOrder(window);
}

bool takesTabNow(const QWidget *control, const QWidget *window)
{
    return control && (control == window || window->isAncestorOf(control)) && reachableNow(control, window);
}

QWidget *firstTabStop(QWidget *window)
{
    QWidget *first = nullptr;
    for (QWidget *w : readingOrder(window)) {
        if (!reachableNow(w, window))
            continue;
        if (isBox(w))
            return w;
        if (!first)
            first = w;
    }
    return first;
}

void markAsFrame(QWidget *outline)
{
    outline->setProperty(kFrameProperty, true);
}

bool readsAsFrame(const QWidget *w)
{
    return w->property(kFrameProperty).toBool();
}

void readTogether(const QList<QWidget *> &controls)
{
    if (controls.isEmpty())
        return;
    const QVariant key = QVariant::fromValue(quintptr(controls.first()));
    for (QWidget *w : controls)
        w->setProperty(kTogetherProperty, key);
}

QList<QWidget *> controlsReadTogether(const QWidget *control)
{
    const QVariant key = control->property(kTogetherProperty);
    QList<QWidget *> out;
    if (!key.isValid())
        return out;
    for (QWidget *w : control->window()->findChildren<QWidget *>()) {
        if (w->property(kTogetherProperty) == key)
            out.append(w);
    }
    return out;
}

bool isWholeControl(const QWidget *w)
{
    if (qobject_cast<const QScrollArea *>(w))
        return false;
    return qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QTabBar *>(w) || qobject_cast<const QLineEdit *>(w)
           || qobject_cast<const QAbstractScrollArea *>(w);
}

void arrangeTabOrder(QWidget *window)
{
    const QList<QWidget *> order = readingOrder(window);
    for (qsizetype i = 0; i < order.size(); ++i) {
        // Tab goes on from a grid, a list or a calendar; the arrow keys move inside it.
        if (auto *view = qobject_cast<QAbstractItemView *>(order.at(i)))
            view->setTabKeyNavigation(false);
        for (auto *view : order.at(i)->findChildren<QAbstractItemView *>())
            view->setTabKeyNavigation(false);
        // A tab bar's scroll arrows are the bar's own: the arrow keys scroll it, Tab passes them.
        if (qobject_cast<QTabBar *>(order.at(i))) {
            for (QWidget *arrow : order.at(i)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                arrow->setFocusPolicy(Qt::NoFocus);
        }
        if (i > 0)
            QWidget::setTabOrder(order.at(i - 1), order.at(i));
    }
}

} // namespace zerv
