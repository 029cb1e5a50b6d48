/*
 * Plays the keyboard to a shown window and returns what went wrong as lines of text, an empty list
 * meaning no fault. The public checks share one state, the application's focus widget, which they
 * read after each simulated key, so the window has to be shown and hold the keyboard first.
 * tabStops gives the set of controls that Tab should visit, and the other checks compare real key
 * presses or the widget tree against it. Order is judged by geometry: holdersOf lists the groups
 * round a control and stepsBack compares two controls where those groups part. The checks move the
 * focus, so a test that cares where a window opens has to run tabOrderFaults before the others.
 */
#include "support/keyboardwalk.h"

#include "forms/accesskeys.h"
#include "forms/taborder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QWindow>
#include <QtTest/QTest>

#include <algorithm>

namespace zerv::test {

namespace {

QString describe(const QWidget *w)
{
    // Null is a normal argument: no focus widget, no pop-up or no pressed button is reported as
    // "nothing".
    if (!w)
        return QStringLiteral("nothing");
    return QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
}

bool isWhole(const QWidget *w)
{
    return isWholeControl(w);
}

// The control a widget is part of: the outermost whole control holding it, below the window.
QWidget *wholeOf(QWidget *w, const QWidget *window)
{
    // The climb does not stop at the first whole control; a later, outer match overwrites an
    // earlier one. With no match the widget stands for itself, and null gives null.
    QWidget *out = w;
    for (QWidget *p = w ? w->parentWidget() : nullptr; p && p != window; p = p->parentWidget()) {
        if (isWhole(p))
            out = p;
    }
    return out;
}

bool inWindow(const QWidget *w, const QWidget *window)
{
    // isAncestorOf is false across window borders, so a control in a dialog or pop-up that is a
    // child of this window counts as outside it.
    return w && (w == window || window->isAncestorOf(w));
}

bool isBox(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QPlainTextEdit *>(w)
           || qobject_cast<const QTextEdit *>(w);
}

// A box the user can type into now.
bool typesInto(const QWidget *w)
{
    // The casts let null through and end in false. A combo box counts even when its text cannot be
    // edited, while the other kinds count only when not read-only.
    if (auto *line = qobject_cast<const QLineEdit *>(w))
        return !line->isReadOnly();
    if (auto *text = qobject_cast<const QTextEdit *>(w))
        return !text->isReadOnly();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(w))
        return !text->isReadOnly();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
        return !spin->isReadOnly();
    return qobject_cast<const QComboBox *>(w) != nullptr;
}

// A group of controls as the user sees it: a group box, a framed panel, a scroll area, an outline,
// a tab control and each of its pages.
bool isFrame(const QWidget *w)
{
    // The parent test catches pages: a direct child of a stacked widget is one, and QTabWidget
    // keeps its pages in such a stack, so tab pages need no test of their own.
    if (qobject_cast<const QGroupBox *>(w) || qobject_cast<const QScrollArea *>(w) || readsAsFrame(w)
        || qobject_cast<const QTabWidget *>(w) || qobject_cast<const QStackedWidget *>(w->parentWidget()))
        return true;
    // Grids, stacks and labels are QFrames too and may have a frame shape. They have to be turned
    // away before the shape test below, or a bordered grid would count as a group round itself.
    if (isWhole(w) || qobject_cast<const QStackedWidget *>(w) || qobject_cast<const QLabel *>(w))
        return false;
    const auto *frame = qobject_cast<const QFrame *>(w);
    // Line shapes are separators that enclose nothing, so they hold no controls.
    return frame && frame->frameShape() != QFrame::NoFrame && frame->frameShape() != QFrame::HLine
           && frame->frameShape() != QFrame::VLine;
}

QRect rectIn(const QWidget *w, const QWidget *window)
{
    // Window coordinates make rectangles comparable between controls with different parents.
    return {w->mapTo(window, QPoint(0, 0)), w->size()};
}

// A group that holds a control, with where it stands in the window: the control's frames, the
// outlines drawn round it (frames holding no control that takes Tab, around its centre) and the
// block of controls read with it.
struct Holder
{
    // Identity of the group: stepsBack matches the lists of two controls by this pointer, never by
    // rectangle.
    const QObject *key;
    QRect rect;
};

bool holdsTabStops(const QWidget *frame)
{
    for (const QWidget *w : frame->findChildren<QWidget *>()) {
        // isHidden asks about the widget's own state, unlike isVisible, which also needs its
        // ancestors shown.
        if (!w->isHidden() && (w->focusPolicy() & Qt::TabFocus))
            return true;
    }
    return false;
}

// The groups holding w, the smallest first, ending with the window.
QList<Holder> holdersOf(QWidget *w, QWidget *window)
{
    QList<Holder> out;
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (isFrame(p))
            out.append({p, rectIn(p, window)});
    }
    // An outline drawn as a sibling is no ancestor of the controls it surrounds, so membership has
    // to come from position. The centre decides, so a control that overlaps the outline's edge a
    // little still belongs to one side.
    const QPoint centre = rectIn(w, window).center();
    for (QWidget *f : window->findChildren<QWidget *>()) {
        if (f != w && f->isVisibleTo(window) && isFrame(f) && !f->isAncestorOf(w) && !qobject_cast<QTabWidget *>(f)
            && !holdsTabStops(f) && rectIn(f, window).contains(centre))
            out.append({f, rectIn(f, window)});
    }
    const QList<QWidget *> together = controlsReadTogether(w);
    if (!together.isEmpty()) {
        QRect block;
        // Hidden members are left out, since their old positions would stretch the block over
        // space the user sees as something else.
        for (QWidget *m : together) {
            if (m->isVisibleTo(window))
                block = block.isValid() ? block.united(rectIn(m, window)) : rectIn(m, window);
        }
        out.append({together.first(), block});
    }
    // Area stands in for nesting depth, because outlines and blocks have no place in the parent
    // chain. The 64-bit product keeps large sizes from overflowing, and the stable sort leaves
    // equal areas in the order they were found.
    std::stable_sort(out.begin(), out.end(), [](const Holder &a, const Holder &b) {
        return qint64(a.rect.width()) * a.rect.height() < qint64(b.rect.width()) * b.rect.height();
    });
    // Added after the sort so that it is last whatever the sizes. Any two controls thus share at
    // least this holder, which the search in stepsBack relies on to end.
    out.append({window, window->rect()});
    return out;
}

// Whether the step from a to b goes back against reading order, compared where they part: in the
// nearest group holding both, as the groups (or controls) directly inside it that hold them.
bool stepsBack(QWidget *a, QWidget *b, QWidget *window)
{
    const QList<Holder> holdersA = holdersOf(a, window);
    const QList<Holder> holdersB = holdersOf(b, window);
    const auto indexIn = [](const QList<Holder> &holders, const QObject *key) {
        for (qsizetype i = 0; i < holders.size(); ++i) {
            if (holders.at(i).key == key)
                return i;
        }
        return qsizetype(-1);
    };
    // Runs without a bounds check because the window closes both lists. The first match is the
    // smallest group of a that also holds b.
    qsizetype atA = 0;
    while (indexIn(holdersB, holdersA.at(atA).key) < 0)
        ++atA;
    const QObject *common = holdersA.at(atA).key;
    if (qobject_cast<const QTabWidget *>(common))
        return false; // the tab bar, then the pages in their order
    const qsizetype atB = indexIn(holdersB, common);
    // The entry just before the common group is the part of it that holds the control; at index 0
    // the control lies directly in the group and its own rectangle is used.
    const QRect ra = atA > 0 ? holdersA.at(atA - 1).rect : rectIn(a, window);
    const QRect rb = atB > 0 ? holdersB.at(atB - 1).rect : rectIn(b, window);
    // Tops may differ by up to about half the smaller height. With heights 20 and 30 the limit is
    // 20 / 2 + 1 = 11, so tops at 100 and 108 are one row; if a starts at x 200 and b ends at 149,
    // the step goes back.
    const bool sameRow = std::abs(rb.top() - ra.top()) < std::min(ra.height(), rb.height()) / 2 + 1;
    return rb.bottom() < ra.top() || (sameRow && rb.right() < ra.left());
}

// Takes the press an access key sends its button, so that the button does not act.
class PressCatcher : public QObject
{
public:
    // A filter on the application sees an event before its receiver does, so the button need not
    // be known beforehand. It lasts as long as the object, hence a fresh one for each press,
    // starting with nothing caught.
    PressCatcher() { qApp->installEventFilter(this); }
    ~PressCatcher() override { qApp->removeEventFilter(this); }

    QPointer<QObject> pressed;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != accessKeyPressType())
            return false;
        pressed = watched;
        event->accept();
        return true;
    }
};

} // namespace

QList<QWidget *> tabStops(QWidget *window)
{
    QList<QWidget *> out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Child dialogs are windows of their own, a control with a focus proxy passes the focus
        // on, and an inner part is represented by its whole control. Counting any of these would
        // make tabOrderFaults expect a stop that the walk never records.
        if (!w->isWindow() && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()
            && wholeOf(w, window) == w)
            out.append(w);
    }
    return out;
}

QStringList unreachedBoxes(QWidget *window)
{
    const QList<QWidget *> stops = tabStops(window);
    QStringList faults;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Chosen by kind and not by focus policy, so a box whose policy leaves out Tab is found
        // here although tabStops drops it.
        const bool textOrGrid = qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
                                || qobject_cast<QTextEdit *>(w) || qobject_cast<QAbstractItemView *>(w);
        if (!textOrGrid || w->isWindow() || !w->isVisible() || !w->isEnabled() || wholeOf(w, window) != w)
            continue;
        if (!stops.contains(w))
            faults << QStringLiteral("Tab never reaches %1").arg(describe(w));
    }
    return faults;
}

QStringList accessKeyFaults(QWidget *window)
{
    QStringList faults;
    QList<QKeyCombination> keys;
    QHash<int, QList<QAbstractButton *>> offering;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(b->text());
        if (!b->isVisible() || !b->isEnabled() || mnemonic.isEmpty())
            continue;
        // The hash has no fixed order; this list keeps keys in the order their first button was
        // found, so faults come out in that order. "&Add" and "&Apply" share one entry, Alt+A,
        // with two buttons.
        if (!offering.contains(mnemonic[0].key()))
            keys.append(mnemonic[0]);
        offering[mnemonic[0].key()].append(b);
    }
    // The window may be embedded and have no native window, so keys go to the top-level one, where
    // menus compete for the same Alt keys.
    QWindow *handle = window->window()->windowHandle();
    for (const QKeyCombination &key : keys) {
        const QString name = QKeySequence(key).toString(QKeySequence::NativeText);
        const QList<QAbstractButton *> buttons = offering.value(key.key());
        // Two buttons offering one key: each press moves the focus on to the next of them.
        QList<QAbstractButton *> focused;
        for (qsizetype press = 0; press < buttons.size(); ++press) {
            PressCatcher catcher;
            QTest::keyClick(handle, key.key(), Qt::AltModifier);
            auto *pressed = qobject_cast<QWidget *>(catcher.pressed.data());
            if (QWidget *popup = QApplication::activePopupWidget()) {
                faults << QStringLiteral("%1 opens %2 instead of pressing %3")
                              .arg(name, describe(popup), describe(buttons.first()));
                // Left open, the pop-up would take the keys meant for the next button.
                popup->close();
                break;
            }
            if (buttons.size() == 1) {
                if (pressed != buttons.first())
                    faults << QStringLiteral("%1 presses %2 instead of %3")
                                  .arg(name, describe(pressed), describe(buttons.first()));
                break;
            }
            auto *focus = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
            // With three buttons, three presses must land on three different ones. A press that
            // acts, a focus elsewhere or a return to a button already visited ends the check of
            // this key.
            if (pressed || !buttons.contains(focus) || focused.contains(focus)) {
                faults << QStringLiteral("%1, offered by %2 buttons, presses %3 and puts the focus on %4")
                              .arg(name)
                              .arg(buttons.size())
                              .arg(describe(pressed), describe(QApplication::focusWidget()));
                break;
            }
            focused.append(focus);
        }
    }
    return faults;
}

QStringList menuLeftFaults(QWidget *window, QMenuBar *menuBar)
{
    QWidget *had = QApplication::focusWidget();
    if (!inWindow(had, window))
        return {QStringLiteral("the focus is on %1, outside the window").arg(describe(had))};
    for (QAction *menu : menuBar->actions()) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(menu->text());
        // A button offering the same key takes precedence, so such a menu is not expected to open.
        if (!menu->isVisible() || !menu->isEnabled() || !menu->menu() || mnemonic.isEmpty()
            || !accessKeyButtons(window, mnemonic[0].key()).isEmpty())
            continue;
        const QString name = QKeySequence(mnemonic[0]).toString(QKeySequence::NativeText);
        QTest::keyClick(window->window()->windowHandle(), mnemonic[0].key(), Qt::AltModifier);
        // Two menus with one key ("&Resources", "&Reports"): either may open.
        QWidget *popup = QApplication::activePopupWidget();
        const auto offersKey = [&mnemonic](QAction *a) {
            return a->menu() && QKeySequence::mnemonic(a->text()) == mnemonic;
        };
        const QList<QAction *> all = menuBar->actions();
        // A null pop-up matches nothing here, because offersKey demands a menu; a key that opens
        // nothing is therefore a fault.
        const bool itsMenu = std::any_of(all.cbegin(), all.cend(),
                                         [&](QAction *a) { return offersKey(a) && popup == a->menu(); });
        if (!itsMenu) {
            if (popup)
                popup->close();
            return {QStringLiteral("%1 opens %2, not its menu").arg(name, describe(popup))};
        }
        QTest::keyClick(popup, Qt::Key_Escape);
        QCoreApplication::processEvents();
        if (QWidget *open = QApplication::activePopupWidget()) {
            open->close();
            return {QStringLiteral("Escape leaves %1 open").arg(describe(open))};
        }
        if (QApplication::focusWidget() != had) {
            const QString fault = QStringLiteral("after %1 and Escape the focus is on %2, not on %3")
                                      .arg(name, describe(QApplication::focusWidget()), describe(had));
            // Gives the focus back before leaving, so that the caller's next check starts where
            // this one did.
            had->setFocus();
            return {fault};
        }
    }
    return {};
}

QStringList focusFaultsAfterPressing(QWidget *window, QAbstractButton *button)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QCoreApplication::processEvents();
    // A button that stays usable may keep the focus, so nothing is judged then.
    if (button->isVisible() && button->isEnabled())
        return {};
    QWidget *focus = QApplication::focusWidget();
    // Gathered after the press, because the press may have shown, hidden or locked other controls.
    const QList<QWidget *> stops = tabStops(window);
    const bool boxes = std::any_of(stops.cbegin(), stops.cend(), [](QWidget *w) { return typesInto(w); });
    if (!inWindow(focus, window) || (boxes && !typesInto(focus)))
        return {QStringLiteral("%1 hides itself and leaves the focus on %2").arg(describe(button), describe(focus))};
    return {};
}

QStringList tabOrderFaults(QWidget *window, bool startsAnywhere)
{
    const QList<QWidget *> stops = tabStops(window);
    if (stops.isEmpty())
        return {};
    QWidget *focus = QApplication::focusWidget();
    if (!inWindow(focus, window))
        return {QStringLiteral("the focus is on %1, outside the window").arg(describe(focus))};
    QStringList faults;
    QWidget *start = wholeOf(focus, window);
    QList<QWidget *> walk{start};
    QWindow *handle = window->window()->windowHandle();
    bool closed = false;
    // A clean round over n stops closes on press n; the one extra press allows for a start that is
    // no stop itself. The bound also ends a walk that never returns.
    for (qsizetype i = 0; i <= stops.size(); ++i) {
        QTest::keyClick(handle, Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!inWindow(now, window)) {
            faults << QStringLiteral("Tab from %1 leaves the window for %2").arg(describe(walk.last()), describe(now));
            return faults;
        }
        now = wholeOf(now, window);
        if (now == start) {
            closed = true;
            break;
        }
        // Coming back to a control other than the start means Tab circles without the start, so
        // more presses would tell nothing new.
        if (walk.contains(now)) {
            faults << QStringLiteral("Tab reaches %1 twice").arg(describe(now));
            return faults;
        }
        walk.append(now);
    }
    if (!closed)
        faults << QStringLiteral("Tab never comes back to %1").arg(describe(start));
    for (QWidget *w : stops) {
        if (!walk.contains(w))
            faults << QStringLiteral("Tab never reaches %1").arg(describe(w));
    }
    for (QWidget *w : walk) {
        if (!stops.contains(w))
            faults << QStringLiteral("Tab reaches %1, which takes no Tab").arg(describe(w));
    }
    // The comparison below wraps from the last control to the first, which means something only
    // for a closed round.
    if (!closed)
        return faults;
    QStringList back;
    qsizetype first = 0; // where reading order starts: after the one step back
    for (qsizetype i = 0; i < walk.size(); ++i) {
        QWidget *from = walk.at(i);
        QWidget *to = walk.at((i + 1) % walk.size());
        if (stepsBack(from, to, window)) {
            back << describe(from) + " to " + describe(to);
            // Fields A, B, C, D from top to bottom, opened on C, give the walk C, D, A, B. Only D
            // to A steps back, at i = 1, so first becomes 2, which is A, wherever the walk began.
            first = (i + 1) % walk.size();
        }
    }
    if (back.size() > 1)
        faults << "Tab steps back against reading order: " + back.join("; ");
    if (!startsAnywhere) {
        // Stands when the loop below finds no box, tree or list: the first control in reading
        // order is then where the window should open.
        QWidget *expected = walk.at(first);
        for (qsizetype i = 0; i < walk.size(); ++i) {
            QWidget *w = walk.at((first + i) % walk.size());
            // A folder tree or a list standing before every box is where the window's first
            // choice is made (Change Current Model): the window may open there.
            if (isBox(w) || qobject_cast<QTreeView *>(w) || qobject_cast<QListView *>(w)) {
                expected = w;
                break;
            }
        }
        if (expected != start)
            faults << QStringLiteral("the window opens with the focus on %1, not on %2")
                          .arg(describe(start), describe(expected));
    }
    return faults;
}

} // namespace zerv::test
