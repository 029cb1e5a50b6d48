#include "forms/accesskeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace zerv {

namespace {

class AccessKeyFilter : public QObject
{
public:
    explicit AccessKeyFilter(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QStringLiteral("zervAccessKeys"));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        if (mods != Qt::AltModifier)
            return QObject::eventFilter(watched, event);
        QAbstractButton *button = accessKeyButton(m_window, key->key());
        if (type == QEvent::ShortcutOverride) {
            if (!button)
                return false; // not ours: the menus may take it
            event->accept();
            return true;
        }
        if (button) {
            button->click();
            return true;
        }
        // Alt with a letter no button of the window offers: never typed into a box.
        return !key->text().isEmpty() && key->text().at(0).isLetterOrNumber();
    }

private:
    QWidget *m_window;
};

} // namespace

QAbstractButton *accessKeyButton(QWidget *window, int key)
{
    if (!window || key == 0)
        return nullptr;
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        if (!b->isVisibleTo(window) || !b->isEnabled())
            continue;
        if (QKeySequence::mnemonic(b->text()) == wanted)
            return b;
    }
    return nullptr;
}

void ownAccessKeys(QWidget *window)
{
    if (!window || window->findChild<QObject *>(QStringLiteral("zervAccessKeys"), Qt::FindDirectChildrenOnly))
        return;
    auto *filter = new AccessKeyFilter(window);
    window->installEventFilter(filter);
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *w : children)
        w->installEventFilter(filter);
}

} // namespace zerv
